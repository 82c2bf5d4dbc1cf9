// Turns a readable club list (see sample/club.txt for the format) into a GOLF.DAT with the
// program's own record encoding and handicaps.
//
//   make_sample_club <club.txt> <GOLF.DAT>
//
// The data file must not exist yet: a club's real records are never overwritten.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "handicap/handicap_of_rounds.h"
#include "records/golfer_record.h"
#include "text/number_format.h"

namespace {

// Thrown by the parsing functions and caught in main, which puts the name of the club list in
// front of the line number.
struct BadLine {
  int Line;
  std::string Message;
};

// Carriage returns are stripped too, so a list with CRLF line ends reads the same as one with
// plain newlines.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// An empty field between two bars is kept, but nothing is added after a bar that ends the line:
// "a||b" gives three fields, "a|b|" only two.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '|')) fields.push_back(Trim(field));
  return fields;
}

int16_t ParseNumber(const std::string& text, int line) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The whole text must be used up: "72x" stops after 2 of 3 characters and is refused. Text
  // without digits, or too large for a long, makes stol throw and arrives here with used at 0.
  if (used == 0 || used != text.size() || value < -32768 || value > 32767) {
    throw BadLine{line, "not a 16-bit number: \"" + text + "\""};
  }
  return static_cast<int16_t>(value);
}

// Text that is too long is reported instead of being cut to the field width.
std::string CheckedText(const std::string& text, size_t width, const char* what, int line) {
  if (text.size() > width) {
    throw BadLine{line, std::string(what) + " longer than " + std::to_string(width) +
                            " characters: \"" + text + "\""};
  }
  return FitField(text, width);
}

GolferRecord ParseGolfer(const std::string& text, int line) {
  std::vector<std::string> fields = SplitFields(text);
  if (fields.size() != 6) throw BadLine{line, "expected 6 fields separated by \"|\""};

  GolferRecord record;
  if (fields[0].empty()) throw BadLine{line, "empty key name"};
  // Upper-casing comes before the duplicate check in ReadClub, so "Able Al" and "ABLE AL" count as
  // the same key.
  record.KeyName = CheckedText(UpperCase(fields[0]), KeyNameWidth, "key name", line);
  record.Date = CheckedText(fields[1], DateWidth, "date", line);
  record.LastName = CheckedText(fields[2], LastNameWidth, "last name", line);
  record.FirstName = CheckedText(fields[3], FirstNameWidth, "first name", line);
  if (fields[4] != "" && fields[4] != "*") throw BadLine{line, "mark must be \"*\" or empty"};
  record.Mark = fields[4] == "*" ? '*' : ' ';

  std::stringstream pairs(fields[5]);
  std::string pair;
  int count = 0;
  while (pairs >> pair) {
    // "85/71" splits at position 2 into score 85 and rating 71. A second slash stays in the rating
    // text, which ParseNumber then refuses.
    size_t slash = pair.find('/');
    if (slash == std::string::npos) throw BadLine{line, "score without course rating: " + pair};
    // The count goes up before the test, so a pair too many throws before anything is stored
    // beyond the last round.
    if (++count > RoundCount) throw BadLine{line, "more than 20 scores"};
    record.Rounds[count - 1] =
        Round{ParseNumber(pair.substr(0, slash), line), ParseNumber(pair.substr(slash + 1), line)};
  }
  if (count == 0) throw BadLine{line, "no scores"};

  record.TotalScores = static_cast<int16_t>(count);
  // Needs the rounds and TotalScores filled in first; the check above ensures at least one round.
  record.Handicap = HandicapOfRounds(record.Rounds, record.TotalScores).Handicap;
  return record;
}

std::vector<GolferRecord> ReadClub(std::istream& input) {
  std::vector<GolferRecord> golfers;
  std::set<std::string> keys;
  std::string text;
  int line = 0;
  while (std::getline(input, text)) {
    // Blank and comment lines are counted too, so a reported number matches the line in the file.
    ++line;
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    GolferRecord record = ParseGolfer(text, line);
    if (!keys.insert(TrimTrailingBlanks(record.KeyName)).second) {
      throw BadLine{line, "duplicate key name"};
    }
    golfers.push_back(record);
  }
  return golfers;
}

// Writes every record and syncs; the file is created here and must not exist already.
bool WriteClub(const std::string& path, const std::vector<GolferRecord>& golfers) {
  // O_EXCL makes the existence check and the creation one step: an existing file gives EEXIST and
  // is left untouched.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    std::cerr << "make_sample_club: " << path << ": "
              << (errno == EEXIST ? "already exists; not overwriting it" : std::strerror(errno))
              << "\n";
    return false;
  }
  for (const GolferRecord& record : golfers) {
    RecordBytes bytes = EncodeRecord(record);
    size_t done = 0;
    while (done < bytes.size()) {
      // A write may take only part of the record, so done moves on by what was accepted and the
      // loop sends the rest. An interrupted call is simply repeated.
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::cerr << "make_sample_club: " << path << ": " << std::strerror(errno) << "\n";
        ::close(fd);
        ::unlink(path.c_str());  // a half-written file would be refused next time
        return false;
      }
      done += static_cast<size_t>(n);
    }
  }
  // Some write errors surface only at sync or close, so success is reported only after both.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::cerr << "make_sample_club: " << path << ": " << std::strerror(errno) << "\n";
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failed read, parse or write, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_sample_club <club.txt> <GOLF.DAT>\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << "make_sample_club: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<GolferRecord> golfers;
  try {
    // The whole list is parsed before the output is created, so a bad line leaves no data file
    // behind.
    golfers = ReadClub(input);
  } catch (const BadLine& bad) {
    std::cerr << argv[1] << ":" << bad.Line << ": " << bad.Message << "\n";
    return 1;
  }
  // Exactly 1000 golfers are accepted; the 1001st stops the run before anything is written.
  if (golfers.size() > 1000) {
    std::cerr << "make_sample_club: more than 1000 golfers\n";
    return 1;
  }
  if (!WriteClub(argv[2], golfers)) return 1;
  std::cout << "make_sample_club: " << golfers.size() << " golfers written to " << argv[2] << "\n";
  return 0;
}
