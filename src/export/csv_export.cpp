#include "export/csv_export.h"

#include <string_view>

#include "export/export_fields.h"
#include "handicap/handicap_of_rounds.h"
#include "text/text_rules.h"

std::string CsvField(std::string text) {
  // A name typed as "=HYPERLINK(...)" must arrive as text, so such a text is led by an
  // apostrophe, which the spreadsheet shows as text and does not keep. A text typed so already
  // ("'=1") is led by one more, so that golf-import, which takes one away, gives it back as typed.
  if (ReadAsFormula(text)) text.insert(0, 1, '\'');
  bool quoted =
      text.find_first_of(",\"\r\n") != std::string::npos || (!text.empty() && text.front() == ' ');
  if (!quoted) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void WriteCsvHeader(std::ostream& out, bool byteOrderMark, bool clubColumn) {
  if (byteOrderMark) out << "\xEF\xBB\xBF";
  if (clubColumn) out << "Club,";
  out << "RecordNumber,KeyName,Date,DateISO,LastName,FirstName,Marked,TotalScores,Handicap,"
         "RecomputedHandicap";
  for (int k = 1; k <= RoundCount; ++k) out << ",Score" << k << ",CourseRating" << k;
  out << "\r\n";
}

void WriteCsvRecord(std::ostream& out, long long recordNumber, const GolferRecord& record,
                    std::optional<std::string_view> club) {
  const HandicapRounds rounds = HandicapOfRounds(record.Rounds, record.TotalScores);
  if (club) out << CsvField(std::string(*club)) << ',';
  out << recordNumber << ',' << CsvField(ExportText(record.KeyName)) << ','
      << CsvField(ExportText(record.Date)) << ',' << IsoDate(record.Date).value_or("") << ','
      << CsvField(ExportText(record.LastName)) << ',' << CsvField(ExportText(record.FirstName))
      << ',' << (IsMarked(record) ? "*" : "") << ',' << record.TotalScores << ',' << record.Handicap
      << ',' << rounds.Handicap;
  // A round the handicap calculation does not take holds no score: its two cells stay empty, so
  // that a spreadsheet's average is over the rounds played.
  for (int k = 0; k < RoundCount; ++k) {
    if (k < rounds.Held) {
      out << ',' << record.Rounds[k].Score << ',' << record.Rounds[k].CourseRating;
    } else {
      out << ",,";
    }
  }
  out << "\r\n";
}
