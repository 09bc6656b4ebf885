# The browser build (configured by scripts/web.sh through emcmake): the game
# compiled to WebAssembly with the page's backend, the content packed into
# kvo_data.data, and our own index.html beside them.
#
# The content tools are native programs, so the generated files (fyr.data,
# pal.data, the blood sheets, the pose constants) come from the native build
# in KVO_NATIVE_BUILD.

set(KVO_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(KVO_WEB_GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(KVO_NATIVE_GAME_DIR ${KVO_NATIVE_BUILD}/game)
foreach(needed ${KVO_GENERATED_DIR}/poses_gen.h ${KVO_NATIVE_GAME_DIR}/fyr.data ${KVO_NATIVE_GAME_DIR}/pal.data)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "The browser build needs ${needed}: build the native game first (scripts/web.sh does)")
  endif()
endforeach()

# The program waits for the browser's next animation frame between two
# frames of the same loop the desktop runs (asyncify lets it pause there).
target_link_options(kvo_system PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  --pre-js ${KVO_WEB_DIR}/pre.js)
set_target_properties(kvo_system PROPERTIES LINK_DEPENDS ${KVO_WEB_DIR}/pre.js)

# What the cabinet reads, packed for the page; the music and the larger
# sounds stay beside it (build-web/data/...) and are fetched when needed
# (split_content.py). The files the game writes
# (fyr.highscores, duelrec.data) live in the browser's storage instead.
set(KVO_WEB_PACK ${CMAKE_BINARY_DIR}/kvo_data.data)
file(GLOB_RECURSE KVO_WEB_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(
  OUTPUT ${KVO_WEB_PACK} ${CMAKE_BINARY_DIR}/kvo_data.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KVO_WEB_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${KVO_WEB_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${KVO_NATIVE_GAME_DIR}/fyr.data ${KVO_NATIVE_GAME_DIR}/pal.data ${KVO_WEB_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KVO_NATIVE_GAME_DIR}/data/sprites ${KVO_WEB_GAME_DIR}/data/sprites
  COMMAND python3 ${KVO_WEB_DIR}/split_content.py ${KVO_WEB_GAME_DIR} ${CMAKE_BINARY_DIR}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${KVO_WEB_PACK} --preload ${KVO_WEB_GAME_DIR}@/game
          --js-output=${CMAKE_BINARY_DIR}/kvo_data.js --no-node
  DEPENDS ${KVO_WEB_CONTENT_FILES} ${KVO_NATIVE_GAME_DIR}/fyr.data ${KVO_NATIVE_GAME_DIR}/pal.data
          ${KVO_WEB_DIR}/split_content.py
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing the game's content for the page")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${KVO_WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${KVO_WEB_DIR}/index.html
  COMMENT "Copying the page")
add_custom_target(web_page ALL DEPENDS ${KVO_WEB_PACK} ${CMAKE_BINARY_DIR}/index.html)
add_dependencies(kvo_system web_page)
