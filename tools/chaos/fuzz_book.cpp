// The ranch book's reader fuzzed: whatever bytes a Drover.ranch holds, reading them never fails
// but by refusing, and a book it accepts is one the writer writes back byte for byte, within the
// bounds, whose newest entry a fold keeps and whose every moment it keeps with as many cows (each
// standing on its own spot when stood up). Built with libFuzzer (the fuzz preset) it is
// drover-fuzz-book; without it, drover-fuzz-book-replay reads the files it is given once each.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "book/histories.h"

namespace {

void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "drover-fuzz-book: %s\n--- the book ---\n%s\n", what, text.c_str());
  std::abort();
}

void ReadOne(const uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  RanchBook book;
  std::string why;
  if (!ReadBook(text.data(), text.size(), &book, &why)) {
    if (why.rfind("line ", 0) != 0) Fail("a refusal that names no line", text);
    if (!book.histories.empty() || !book.characters.empty()) Fail("a refused book with pages", text);
    return;
  }
  if (EntryCount(book) > BookMaxEntries || book.histories.size() > BookMaxHistories)
    Fail("more entries or histories than a book keeps", text);
  std::string written = WriteBook(book);
  RanchBook again;
  if (!ReadBook(written.data(), written.size(), &again, &why)) Fail(("what was read does not read back: " + why).c_str(), text);
  if (WriteBook(again) != written) Fail("what was read writes back otherwise", text);

  // An entry added to the played history stays its newest, within the bounds, and a fold moves
  // the herd of the moments it keeps but never counts it otherwise.
  BookHistory& played = book.Played();
  int64_t began = played.began;
  int64_t newest = played.entries.empty() ? played.began : played.entries.back().stampSeconds;
  std::map<int64_t, std::size_t> cows;
  for (const BookEntry& e : played.entries) cows[e.stampSeconds] = CowCount(e);
  BookEntry entry = played.entries.empty() ? BookEntry() : played.entries.front();
  entry.stampSeconds = newest + 1;
  entry.reason = "purchase";
  entry.asWritten.clear();
  AddEntry(book, entry);
  if (book.Played().entries.back().stampSeconds != newest + 1 || EntryCount(book) > BookMaxEntries)
    Fail("an entry added to a good book does not stay the newest within the bounds", text);
  for (const BookEntry& e : book.Played().entries)
    if (e.stampSeconds <= newest && CowCount(e) != cows[e.stampSeconds]) Fail("a fold changed a moment's herd", text);
  for (const BookHistory& h : book.histories)
    for (const BookEntry& e : h.entries)
      if (CowsOf(e).size() != CowCount(e)) Fail("a folded herd stands up another number of cows", text);

  // A save marked now is found with that entry; a start from an older save begins a history; the
  // book stays within its bounds and reads back.
  MarkSaveMoment(book, newest + 1);
  BookFind find = FindRanchOfSave(book, newest + 1);
  if (!find.bySave || find.entry == nullptr || find.entry->stampSeconds != newest + 1)
    Fail("a save just marked does not find its entry", text);
  BeginPlaying(book, FindRanchOfSave(book, began), newest + 2);
  if (EntryCount(book) > BookMaxEntries || book.histories.size() > BookMaxHistories)
    Fail("a new history breaks the bounds", text);
  for (const BookHistory& h : book.histories)
    if (h.saves.size() > BookMaxSaves) Fail("more saves than a history keeps", text);
  written = WriteBook(book);
  if (!ReadBook(written.data(), written.size(), &again, &why)) Fail(("a book played on does not read back: " + why).c_str(), text);
  CalendarText(newest);
}

}  // namespace

#ifdef DROVER_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ReadOne(data, size);
  return 0;
}
#else
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::printf("%s: read\n", argv[i]);
  }
  return 0;
}
#endif
