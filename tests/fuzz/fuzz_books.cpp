// books.data: any file is read as far as it goes without a figure that is not
// a whole count (or a time) the books could hold, and what is saved reads back
// to the same figures.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/books.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool Sound(const BookFigures& f) {
  const double counts[] = {f.coins, f.credits, f.starts, f.joins, f.continues};
  for (double c : counts)
    if (!(c >= 0 && c <= 1e15 && c == std::floor(c))) return false;
  for (int n = 0; n <= kRosterSize; ++n)
    if (!(f.fights[n] >= 0 && f.fights[n] <= 1e15 && f.fights[n] == std::floor(f.fights[n]))) return false;
  return f.playSeconds >= 0 && f.playSeconds <= 1e15 && f.fights[0] == 0;
}

bool Same(const BookFigures& a, const BookFigures& b) {
  return a.coins == b.coins && a.credits == b.credits && a.starts == b.starts && a.joins == b.joins &&
         a.continues == b.continues && a.playSeconds == b.playSeconds &&
         std::memcmp(a.fights, b.fights, sizeof a.fights) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnterTempDir();
  ::unlink("books.data.damaged");  // room for the damaged copy of this input
  FuzzWriteFile("books.data", data, size);
  ClearBooks();
  LoadBooks("books.data");
  FUZZ_CHECK(Sound(books.since) && Sound(books.total));
  books.changed = 1;
  if (!SaveBooks("books.data")) return 0;
  const Books saved = books;
  ClearBooks();
  LoadBooks("books.data");
  FUZZ_CHECK(books.changed == 0);  // read whole
  FUZZ_CHECK(Same(saved.since, books.since) && Same(saved.total, books.total));
  FUZZ_CHECK(saved.sinceDate.View() == books.sinceDate.View() && saved.firstDate.View() == books.firstDate.View());
  return 0;
}
