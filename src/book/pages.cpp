// The ranch book as text: the writer, the strict reader, the fold that keeps it bounded, and the
// game's calendar in words.
#include "book/pages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/state.h"

const char BookFirstLine[] = "Drover ranch book, version 2";
const char BookFirstLineVersion1[] = "Drover ranch book, version 1";

const BookKeptFormat BookKeptFields[BookKeptCount] = {
#define BOOK_KEPT_FORMAT(name, line, word, kind, low, high, fallback, value, change) \
  {line, word, BookValueKind::kind, float(low), float(high), float(fallback), change},
    BOOK_KEPT_FIELDS(BOOK_KEPT_FORMAT)
#undef BOOK_KEPT_FORMAT
};

float BookKeptValue(std::size_t row, float value) {
  const BookKeptFormat& f = BookKeptFields[row];
  if (!std::isfinite(value)) return f.fallback;
  if (f.kind == BookValueKind::Flag) return value != 0.0f ? 1.0f : 0.0f;
  return std::clamp(value, f.low, f.high);
}

BookEntry::BookEntry() {
  for (std::size_t i = 0; i < BookKeptCount; ++i) kept[i] = BookKeptFields[i].fallback;
}

// The wage clock closes the standing line: it is no setting of the ranch but the time since its
// last wage, worked out as the entry is made.
constexpr char WageClockLine[] = "standing", WageClockWord[] = "wages-paid-ms-ago";

// The lines that hold kept values, each once, in the order an entry writes them.
static std::vector<const char*> KeptLines() {
  std::vector<const char*> lines;
  for (const BookKeptFormat& f : BookKeptFields)
    if (lines.empty() || std::strcmp(lines.back(), f.line) != 0) lines.push_back(f.line);
  return lines;
}

// ---- writing -----------------------------------------------------------------------------------

// Each line is formatted into a buffer well above its longest form (a name of BookNameMaxBytes,
// six numbers of at most a dozen characters).
constexpr std::size_t BookLineBytes = 192;

static void Append(std::string& out, const char* line, int n) {
  if (n > 0) out.append(line, std::min(static_cast<std::size_t>(n), BookLineBytes - 1));
}

static void WriteEntry(std::string& out, const BookEntry& e) {
  if (!e.asWritten.empty()) {
    out += e.asWritten;
    return;
  }
  char line[BookLineBytes];
  Append(out, line, std::snprintf(line, sizeof line, "entry %lld %s\n", static_cast<long long>(e.stampSeconds),
                                  e.reason.c_str()));
  for (const char* kept : KeptLines()) {
    out += kept;
    for (std::size_t i = 0; i < BookKeptCount; ++i) {
      const BookKeptFormat& f = BookKeptFields[i];
      if (std::strcmp(f.line, kept) != 0) continue;
      Append(out, line,
             f.kind == BookValueKind::Decimal
                 ? std::snprintf(line, sizeof line, " %s %.2f", f.word, static_cast<double>(e.kept[i]))
                 : std::snprintf(line, sizeof line, " %s %d", f.word, static_cast<int>(e.kept[i])));
    }
    if (std::strcmp(kept, WageClockLine) == 0)
      Append(out, line, std::snprintf(line, sizeof line, " %s %d", WageClockWord, e.wagesPaidMsAgo));
    out += '\n';
  }
  for (const BookCow& cow : e.cows) {
    if (cow.count > 1)
      Append(out, line, std::snprintf(line, sizeof line, "cows %d ", cow.count));
    else
      out += "cow ";
    Append(out, line, std::snprintf(line, sizeof line, "%.2f %.2f %.2f %s\n", static_cast<double>(cow.position.x),
                                    static_cast<double>(cow.position.y), static_cast<double>(cow.position.z),
                                    cow.strays ? "stray" : "herd"));
  }
  for (const BookCowboy& c : e.cowboys)
    Append(out, line, std::snprintf(line, sizeof line, "cowboy %d %.2f %s %.2f %.2f %.2f %s\n", c.skill,
                                    static_cast<double>(c.wage), c.working ? "working" : "idle",
                                    static_cast<double>(c.position.x), static_cast<double>(c.position.y),
                                    static_cast<double>(c.position.z), c.name.c_str()));
  out += "end\n";
}

void RanchBook::Forget(int64_t from, int64_t to) {
  if (to < from) return;
  forgottenFrom = forgottenFrom < 0 ? from : std::min(forgottenFrom, from);
  forgottenTo = std::max(forgottenTo, to);
}

// The calendar a history covers: from its start to its latest entry or save.
static void ForgetHistory(RanchBook& book, const BookHistory& h) {
  int64_t to = h.began;
  if (!h.entries.empty()) to = std::max(to, h.entries.back().stampSeconds);
  for (const BookSave& save : h.saves) to = std::max(to, save.to);
  book.Forget(h.began, to);
}

BookHistory& RanchBook::Played() {
  if (histories.empty()) histories.emplace_back();
  return histories.back();
}

static void WriteHistoryHead(std::string& out, const BookHistory& h) {
  char line[BookLineBytes];
  Append(out, line, std::snprintf(line, sizeof line, "history %lld\n", static_cast<long long>(h.began)));
}

static void WriteSave(std::string& out, const BookSave& save) {
  char line[BookLineBytes];
  if (save.entryStamp < 0)
    Append(out, line, std::snprintf(line, sizeof line, "save %lld %lld none\n", static_cast<long long>(save.from),
                                    static_cast<long long>(save.to)));
  else
    Append(out, line, std::snprintf(line, sizeof line, "save %lld %lld %lld\n", static_cast<long long>(save.from),
                                    static_cast<long long>(save.to), static_cast<long long>(save.entryStamp)));
}

static void WriteCharacters(std::string& out, const std::vector<uint32_t>& characters) {
  char line[BookLineBytes];
  out += "characters";
  for (uint32_t handle : characters) Append(out, line, std::snprintf(line, sizeof line, " %u", handle));
  out += '\n';
}

static void WriteForgotten(std::string& out, const RanchBook& book) {
  char line[BookLineBytes];
  if (book.forgottenFrom < 0)
    out += "forgotten none\n";
  else
    Append(out, line, std::snprintf(line, sizeof line, "forgotten %lld %lld\n", static_cast<long long>(book.forgottenFrom),
                                    static_cast<long long>(book.forgottenTo)));
}

std::string WriteBook(const RanchBook& book) {
  std::string out = BookFirstLine;
  out += '\n';
  WriteCharacters(out, book.characters);
  WriteForgotten(out, book);
  for (const BookHistory& h : book.histories) {
    WriteHistoryHead(out, h);
    for (const BookEntry& e : h.entries) WriteEntry(out, e);
    for (const BookSave& save : h.saves) WriteSave(out, save);
  }
  return out;
}

// ---- reading -----------------------------------------------------------------------------------

namespace {

// The lines of the text, one at a time; words split at single blanks.
struct LineReader {
  LineReader(const char* text, std::size_t size) : at(text), end(text + size) {}
  const char* at;
  const char* end;
  int number = 0;
  std::string line;

  // False at the end of the text, or at a last line with no line end (a book cut short).
  bool Next() {
    if (at >= end) return false;
    const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (newline == nullptr) return false;
    line.assign(at, newline);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = newline + 1;
    ++number;
    return true;
  }
  bool AtEnd() const { return at >= end; }
};

std::vector<std::string> Words(const std::string& line, std::size_t most) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (words.size() + 1 < most) {
    std::size_t blank = line.find(' ', start);
    if (blank == std::string::npos) break;
    words.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  words.push_back(line.substr(start));
  return words;
}

bool Integer(const std::string& word, long long low, long long high, long long* value) {
  if (word.empty() || word.size() > 20) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!(word[i] >= '0' && word[i] <= '9') && !(i == 0 && word[i] == '-' && word.size() > 1)) return false;
  errno = 0;
  long long v = std::strtoll(word.c_str(), nullptr, 10);
  if (errno != 0 || v < low || v > high) return false;
  *value = v;
  return true;
}

bool Int32(const std::string& word, int32_t low, int32_t high, int32_t* value) {
  long long v = 0;
  if (!Integer(word, low, high, &v)) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

// A decimal number as the writer writes it: digits, one point, a leading minus.
bool Decimal(const std::string& word, float limit, float* value) {
  if (word.empty() || word.size() > 24) return false;
  bool digit = false, point = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else if (!(c == '-' && i == 0))
      return false;
  }
  if (!digit) return false;
  double v = std::strtod(word.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(limit)) return false;
  *value = static_cast<float>(v);
  return true;
}

bool Position(const std::vector<std::string>& w, std::size_t first, Vec3* p) {
  return Decimal(w[first], BookCoordinateMax, &p->x) && Decimal(w[first + 1], BookCoordinateMax, &p->y) &&
         Decimal(w[first + 2], BookCoordinateMax, &p->z);
}

bool PrintableName(const std::string& text, std::size_t most) {
  if (text.empty() || text.size() > most || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool Reason(const std::string& text) {
  if (text.empty() || text.size() > BookReasonMaxBytes) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
  return true;
}

bool Fault(LineReader& lines, const char* what, std::string* why) {
  *why = "line " + std::to_string(lines.number) + ": " + what;
  return false;
}

// The text ended (or its last line has no line end) where the entry needs another line.
bool EndsInside(LineReader& lines, std::string* why) {
  ++lines.number;
  return Fault(lines, "the book ends inside an entry", why);
}

bool KeptValue(const std::string& word, const BookKeptFormat& f, float* value) {
  int32_t whole = 0;
  switch (f.kind) {
    case BookValueKind::Flag:
    case BookValueKind::Whole:
      if (!Int32(word, static_cast<int32_t>(f.low), static_cast<int32_t>(f.high), &whole)) return false;
      *value = static_cast<float>(whole);
      return true;
    case BookValueKind::Decimal:
      return Decimal(word, f.high, value) && *value >= f.low;
  }
  return false;
}

// "switches herding 1 raids 0 ...": the line's word, then each of its rows' word and value, in the
// table's order; the standing line ends with the wage clock.
bool ReadKeptLine(LineReader& lines, const char* kept, BookEntry& e) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < BookKeptCount; ++i)
    if (std::strcmp(BookKeptFields[i].line, kept) == 0) rows.push_back(i);
  bool wageClock = std::strcmp(kept, WageClockLine) == 0;
  std::size_t pairs = rows.size() + (wageClock ? 1 : 0);
  std::vector<std::string> w = Words(lines.line, 1 + 2 * pairs);
  if (w.size() != 1 + 2 * pairs || w[0] != kept) return false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const BookKeptFormat& f = BookKeptFields[rows[k]];
    if (w[1 + 2 * k] != f.word || !KeptValue(w[2 + 2 * k], f, &e.kept[rows[k]])) return false;
  }
  return !wageClock || (w[pairs * 2 - 1] == WageClockWord && Int32(w[pairs * 2], 0, BookWageClockMaxMs, &e.wagesPaidMsAgo));
}

// "the switches are not as written": a plural line takes "are".
std::string KeptLineFault(const char* kept) {
  std::string line = kept;
  return "the " + line + (line.back() == 's' ? " are" : " is") + " not as written";
}

bool ReadHead(LineReader& lines, BookEntry& e, std::string* why) {
  std::vector<std::string> w = Words(lines.line, 3);
  long long stamp = 0;
  if (w.size() != 3 || w[0] != "entry") return Fault(lines, "an entry should begin here", why);
  if (!Integer(w[1], 0, INT32_MAX, &stamp)) return Fault(lines, "the entry's calendar stamp is no moment", why);
  if (!Reason(w[2])) return Fault(lines, "the entry's reason is no word", why);
  e.stampSeconds = stamp;
  e.reason = w[2];
  for (const char* kept : KeptLines()) {
    if (!lines.Next()) return EndsInside(lines, why);
    if (!ReadKeptLine(lines, kept, e)) return Fault(lines, KeptLineFault(kept).c_str(), why);
  }
  return true;
}

// "cow x y z herd|stray", or a folded line "cows N x y z herd|stray" with N of 2 or more.
bool ReadCow(LineReader& lines, BookEntry& e, std::size_t* total, std::string* why) {
  bool folded = lines.line.compare(0, 5, "cows ") == 0;
  std::vector<std::string> w = Words(lines.line, folded ? 6 : 5);
  std::size_t at = folded ? 2 : 1;
  BookCow cow = {};
  if (w.size() != at + 4 || (folded && !Int32(w[1], 2, BookMaxCows, &cow.count)) || !Position(w, at, &cow.position) ||
      (w[at + 3] != "stray" && w[at + 3] != "herd"))
    return Fault(lines, "a cow is not as written", why);
  *total += static_cast<std::size_t>(cow.count);
  if (*total > BookMaxCows) return Fault(lines, "more cows than a book holds", why);
  cow.strays = w[at + 3] == "stray";
  e.cows.push_back(cow);
  return true;
}

bool ReadCowboy(LineReader& lines, BookEntry& e, std::string* why) {
  std::vector<std::string> w = Words(lines.line, 8);
  BookCowboy c = {};
  if (w.size() != 8 || !Int32(w[1], 1, 5, &c.skill) || !Decimal(w[2], BookWageMax, &c.wage) || c.wage < 0.0f ||
      (w[3] != "working" && w[3] != "idle") || !Position(w, 4, &c.position) || !PrintableName(w[7], BookNameMaxBytes))
    return Fault(lines, "a cowboy is not as written", why);
  if (e.cowboys.size() >= BookMaxCowboys) return Fault(lines, "more cowboys than a ranch hires", why);
  c.working = w[3] == "working";
  c.name = w[7];
  e.cowboys.push_back(c);
  return true;
}

// One entry, its head line read; false at a fault or at the end of the text before "end".
bool ReadEntry(LineReader& lines, BookEntry& e, std::string* why) {
  if (!ReadHead(lines, e, why)) return false;
  std::size_t cows = 0;
  for (;;) {
    if (!lines.Next()) return EndsInside(lines, why);
    if (lines.line == "end") return true;
    bool cow = lines.line.compare(0, 4, "cow ") == 0 || lines.line.compare(0, 5, "cows ") == 0;
    bool read = cow                                        ? ReadCow(lines, e, &cows, why)
                : lines.line.compare(0, 7, "cowboy ") == 0 ? ReadCowboy(lines, e, why)
                                                           : Fault(lines, "a line no entry holds", why);
    if (!read) return false;
    if (!e.cowboys.empty() && cow) return Fault(lines, "a cow after the cowboys", why);
  }
}


// "characters 4098 4353 ...": the handles of the ranch's characters, none or more.
bool ReadCharacters(LineReader& lines, RanchBook& book, std::string* why) {
  std::vector<std::string> w = Words(lines.line, BookMaxCharacters + 2);
  if (w[0] != "characters") return Fault(lines, "the ranch's characters should be listed here", why);
  if (w.size() > BookMaxCharacters + 1) return Fault(lines, "more characters than a ranch holds", why);
  for (std::size_t i = 1; i < w.size(); ++i) {
    long long handle = 0;
    if (!Integer(w[i], 1, UINT32_MAX, &handle)) return Fault(lines, "a character is no handle", why);
    book.characters.push_back(static_cast<uint32_t>(handle));
  }
  return true;
}

// "forgotten none", or "forgotten FROM TO": the calendar of what gave way to the bounds.
bool ReadForgotten(LineReader& lines, RanchBook& book, std::string* why) {
  if (lines.line == "forgotten none") return true;
  std::vector<std::string> w = Words(lines.line, 3);
  long long from = 0, to = 0;
  if (w.size() != 3 || w[0] != "forgotten" || !Integer(w[1], 0, INT32_MAX, &from) || !Integer(w[2], from, INT32_MAX, &to))
    return Fault(lines, "what the book forgot is not as written", why);
  book.forgottenFrom = from;
  book.forgottenTo = to;
  return true;
}

bool ReadHistoryHead(LineReader& lines, BookHistory& h, std::string* why) {
  std::vector<std::string> w = Words(lines.line, 2);
  long long began = 0;
  if (w.size() != 2 || !Integer(w[1], 0, INT32_MAX, &began)) return Fault(lines, "the history's start is no moment", why);
  h.began = began;
  return true;
}

// "save FROM TO STAMP", STAMP the entry in force or "none"; spans in the order they came.
bool ReadSave(LineReader& lines, BookHistory& h, std::string* why) {
  std::vector<std::string> w = Words(lines.line, 4);
  long long from = 0, to = 0, stamp = -1;
  if (w.size() != 4 || !Integer(w[1], 0, INT32_MAX, &from) || !Integer(w[2], from, INT32_MAX, &to) ||
      (w[3] != "none" && !Integer(w[3], 0, INT32_MAX, &stamp)))
    return Fault(lines, "a save is not as written", why);
  if (!h.saves.empty() && from < h.saves.back().from) return Fault(lines, "the saves are out of order", why);
  if (h.saves.size() >= BookMaxSaves) return Fault(lines, "more saves than a history keeps", why);
  h.saves.push_back({from, to, stamp});
  return true;
}

bool StartsWith(const std::string& line, const char* word) { return line.compare(0, std::strlen(word), word) == 0; }

// The book after its first line, into `book`; false at the first fault.
bool ReadPages(LineReader& lines, bool version1, RanchBook& book, std::string* why) {
  if (version1) {
    book.histories.emplace_back();
  } else {
    if (!lines.Next()) {
      ++lines.number;
      return Fault(lines, "the book ends before its characters", why);
    }
    if (!ReadCharacters(lines, book, why)) return false;
    if (!lines.Next()) {
      ++lines.number;
      return Fault(lines, "the book ends before what it forgot", why);
    }
    if (!ReadForgotten(lines, book, why)) return false;
  }
  std::size_t entries = 0;
  while (lines.Next()) {
    if (!version1 && StartsWith(lines.line, "history ")) {
      if (book.histories.size() >= BookMaxHistories) return Fault(lines, "more histories than a book keeps", why);
      book.histories.emplace_back();
      if (!ReadHistoryHead(lines, book.histories.back(), why)) return false;
      continue;
    }
    if (book.histories.empty()) return Fault(lines, "a history should begin here", why);
    BookHistory& h = book.histories.back();
    if (!version1 && StartsWith(lines.line, "save ")) {
      if (!ReadSave(lines, h, why)) return false;
      continue;
    }
    if (!h.saves.empty()) return Fault(lines, "an entry after the history's saves", why);
    BookEntry e;
    if (!ReadEntry(lines, e, why)) return false;
    if (!h.entries.empty() && e.stampSeconds <= h.entries.back().stampSeconds)
      return Fault(lines, "the entries' stamps do not rise", why);
    if (++entries > BookMaxEntries) return Fault(lines, "more entries than a book keeps", why);
    h.entries.push_back(std::move(e));
  }
  if (!lines.AtEnd()) {
    ++lines.number;
    return Fault(lines, "the book is cut short", why);
  }
  if (version1 && !book.histories[0].entries.empty()) book.histories[0].began = book.histories[0].entries[0].stampSeconds;
  return true;
}

}  // namespace

bool ReadBook(const char* text, std::size_t size, RanchBook* book, std::string* why) {
  *book = RanchBook();
  LineReader lines(text, size);
  if (size > BookMaxReadBytes) return Fault(lines, "the book is larger than any this version writes", why);
  bool read = lines.Next();
  bool version1 = read && lines.line == BookFirstLineVersion1;
  if (!read || (!version1 && lines.line != BookFirstLine)) {
    lines.number = 1;
    return Fault(lines, "not a ranch book of this version", why);
  }
  if (ReadPages(lines, version1, *book, why)) return true;
  *book = RanchBook();
  return false;
}

// ---- the book's bounds -------------------------------------------------------------------------

std::size_t EntryCount(const RanchBook& book) {
  std::size_t n = 0;
  for (const BookHistory& h : book.histories) n += h.entries.size();
  return n;
}

// Bytes an entry takes in the written book, its lines kept for the write.
static std::size_t EntryBytes(BookEntry& e) {
  if (e.asWritten.empty()) {
    WriteEntry(e.asWritten, e);
    e.asWritten.shrink_to_fit();  // kept for the book's life: no room to spare
  }
  return e.asWritten.size();
}

std::size_t CowCount(const BookEntry& e) {
  std::size_t n = 0;
  for (const BookCow& cow : e.cows) n += static_cast<std::size_t>(cow.count);
  return n;
}

// Metres between two cows of a folded line stood up again: apart enough not to push each other.
constexpr float FoldedCowSpacing = 2.5f;

std::vector<BookCow> CowsOf(const BookEntry& e) {
  std::vector<BookCow> cows;
  cows.reserve(CowCount(e));
  for (const BookCow& line : e.cows) {
    int32_t side = 1;
    while (side * side < line.count) ++side;
    float half = static_cast<float>(side - 1) * FoldedCowSpacing / 2.0f;
    for (int32_t i = 0; i < line.count; ++i) {
      Vec3 at = line.position;
      if (line.count > 1) {
        at.x += static_cast<float>(i % side) * FoldedCowSpacing - half;
        at.y += static_cast<float>(i / side) * FoldedCowSpacing - half;
      }
      cows.push_back({at, line.strays});
    }
  }
  return cows;
}

// Whether the later entry stands up the same cows and cowboys as the earlier: as many cows, and
// the same hands by name. Where the herd stood and the switches may differ.
static bool SameHerdAndHands(const BookEntry& earlier, const BookEntry& later) {
  if (CowCount(earlier) != CowCount(later) || earlier.cowboys.size() != later.cowboys.size()) return false;
  for (std::size_t i = 0; i < earlier.cowboys.size(); ++i)
    if (earlier.cowboys[i].name != later.cowboys[i].name) return false;
  return true;
}

// Folds the entry's cows into one line for the herd and one for the strays, each at their
// average place. False when it has two lines or fewer already.
static bool FoldCows(BookEntry& e) {
  if (e.cows.size() <= 2) return false;
  std::vector<BookCow> folded;
  for (bool strays : {false, true}) {
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t count = 0;
    for (const BookCow& cow : e.cows) {
      if (cow.strays != strays) continue;
      x += static_cast<double>(cow.position.x) * cow.count;
      y += static_cast<double>(cow.position.y) * cow.count;
      z += static_cast<double>(cow.position.z) * cow.count;
      count += cow.count;
    }
    if (count > 0)
      folded.push_back({{static_cast<float>(x / count), static_cast<float>(y / count), static_cast<float>(z / count)},
                        strays, count});
  }
  e.cows = std::move(folded);
  return true;
}

// Bytes the book's lines take besides its entries: the first line, the characters, each history's
// head and saves.
static std::size_t BytesBesideEntries(const RanchBook& book) {
  std::string lines = BookFirstLine;
  WriteCharacters(lines, book.characters);
  WriteForgotten(lines, book);
  for (const BookHistory& h : book.histories) {
    WriteHistoryHead(lines, h);
    for (const BookSave& save : h.saves) WriteSave(lines, save);
  }
  return lines.size() + 1;
}

void FoldBook(RanchBook& book) {
  std::vector<BookHistory>& histories = book.histories;
  while (histories.size() > BookMaxHistories) {
    ForgetHistory(book, histories.front());
    histories.erase(histories.begin());
  }
  std::size_t entries = EntryCount(book);
  std::size_t bytes = BytesBesideEntries(book);
  for (BookHistory& h : histories)
    for (BookEntry& e : h.entries) bytes += EntryBytes(e);
  auto over = [&] { return entries > BookMaxEntries || bytes > BookMaxBytes; };
  // The entries a fold may touch, least recently played history first, each oldest first: all
  // but the newest `keep` of the history played now.
  auto foldable = [&](std::size_t h, std::size_t keep) {
    std::size_t n = histories[h].entries.size();
    return h + 1 < histories.size() ? n : (n > keep ? n - keep : 0);
  };
  // The older entries first; only when they are folded as far as they go, the newest but one.
  for (std::size_t keep : {BookKeptWhole, std::size_t(1)}) {
    while (over()) {
      bool done = false;
      // An entry that repeats the herd and hands of the one before gives way, the oldest such.
      for (std::size_t h = 0; h < histories.size() && !done; ++h) {
        std::vector<BookEntry>& es = histories[h].entries;
        for (std::size_t i = 1; i < foldable(h, keep) && !done; ++i) {
          if (!SameHerdAndHands(es[i - 1], es[i])) continue;
          // A wage paid in the repeat's time stays paid: a save made then, loaded, owes it no more.
          BookEntry& kept = es[i - 1];
          bytes -= EntryBytes(kept) + EntryBytes(es[i]);
          kept.wagesPaidMsAgo = std::min(kept.wagesPaidMsAgo, es[i].wagesPaidMsAgo);
          kept.asWritten.clear();
          bytes += EntryBytes(kept);
          es.erase(es.begin() + static_cast<std::ptrdiff_t>(i));
          --entries;
          done = true;
        }
      }
      if (done) continue;
      for (std::size_t h = 0; h < histories.size() && !done && bytes > BookMaxBytes; ++h)
        for (std::size_t i = 0; i < foldable(h, keep) && !done; ++i) {
          BookEntry& e = histories[h].entries[i];
          std::size_t before = EntryBytes(e);
          if (!FoldCows(e)) continue;
          e.asWritten.clear();
          bytes = bytes - before + EntryBytes(e);
          done = true;
        }
      if (done) continue;
      if (keep > 1 && entries <= BookMaxEntries) break;  // over in bytes: fold the newer ones too
      // The oldest entry of the least recently played history gives way.
      for (std::size_t h = 0; h < histories.size() && !done; ++h) {
        if (foldable(h, keep) == 0) continue;
        std::vector<BookEntry>& es = histories[h].entries;
        bytes -= EntryBytes(es.front());
        es.erase(es.begin());
        --entries;
        done = true;
      }
      if (done) continue;
      // Left: histories of saves alone, the least recently played giving way.
      if (histories.size() < 2) break;
      entries -= histories.front().entries.size();
      ForgetHistory(book, histories.front());
      histories.erase(histories.begin());
      bytes = BytesBesideEntries(book);
      for (BookHistory& h : histories)
        for (BookEntry& e : h.entries) bytes += EntryBytes(e);
    }
  }
}

// ---- the calendar ------------------------------------------------------------------------------

static bool LeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::string CalendarText(int64_t stampSeconds) {
  static const char* const Months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
  if (stampSeconds < 0) stampSeconds = 0;
  int64_t days = stampSeconds / 86400, secondOfDay = stampSeconds % 86400;
  int64_t year = 1898;
  while (days >= (LeapYear(year) ? 366 : 365)) days -= LeapYear(year++) ? 366 : 365;
  const int monthDays[12] = {31, LeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (days >= monthDays[month]) days -= monthDays[month++];
  char text[64];
  std::snprintf(text, sizeof text, "%d %s %lld at %02d:%02d", static_cast<int>(days + 1), Months[month],
                static_cast<long long>(year), static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay % 3600 / 60));
  return text;
}
