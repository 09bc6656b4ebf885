#!/usr/bin/env python3
"""Takes the music and the larger sounds out of the page's content pack.

The page shows its first frame once the pack is in; the music (most of the
bytes) is fetched only when a track is played, the larger sounds just after
start-up. Each file taken out leaves a short stub in the pack,
"KVO-FETCH <url>", which the page's sound code fetches instead (a game run
without sound sees a file that is there, as on the desktop).

usage: split_content.py GAME_DIR OUT_DIR [--sound-limit BYTES]
Moves GAME_DIR/data/music/* and GAME_DIR/data/sound/* larger than the limit
(default 24576) to OUT_DIR/<same path>.
"""
import os
import shutil
import sys

STUB = "KVO-FETCH "


def main():
    args = sys.argv[1:]
    limit = 24576
    if "--sound-limit" in args:
        i = args.index("--sound-limit")
        limit = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    game, out = args
    moved = 0
    for folder, only_large in (("data/music", False), ("data/sound", True)):
        source = os.path.join(game, folder)
        if not os.path.isdir(source):
            continue
        for name in sorted(os.listdir(source)):
            path = os.path.join(source, name)
            if not os.path.isfile(path) or (only_large and os.path.getsize(path) <= limit):
                continue
            relative = folder + "/" + name
            target = os.path.join(out, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)
            with open(path, "w") as stub:
                stub.write(STUB + relative + "\n")
            moved += os.path.getsize(target)
    print("split_content: %d bytes to be fetched on demand" % moved)
    return 0


if __name__ == "__main__":
    sys.exit(main())
