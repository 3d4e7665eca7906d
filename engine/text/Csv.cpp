/*
 * Turns CSV text into records and problems in one forward pass. A record is split at commas, and a
 * field that opens with a quote is read by its own routine, which can drop the whole record. These
 * routines share the position and the line number, and line ends are consumed in one place so that
 * the reported lines stay right.
 */
#include "engine/text/Csv.h"

namespace engine {

namespace {

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }

  CsvTable read() {
    while (pos_ < text_.size()) readRecord();
    return std::move(table_);
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }

  // Consumes one line end (LF, CRLF or a lone CR) if there is one here.
  bool takeLineEnd() {
    if (atEnd()) return false;
    if (peek() == '\n') {
      ++pos_;
    } else if (peek() == '\r') {
      ++pos_;
      if (!atEnd() && peek() == '\n') ++pos_;
    } else {
      return false;
    }
    ++line_;
    return true;
  }

  void skipRestOfLine() {
    while (!atEnd() && !takeLineEnd()) ++pos_;
  }

  void fail(int line, std::string message) { table_.problems.push_back({line, std::move(message)}); }

  void readRecord() {
    CsvRecord record;
    record.line = line_;
    for (;;) {
      std::string field;
      if (!atEnd() && peek() == '"') {
        if (!readQuoted(field, record.line)) return;
      } else {
        while (!atEnd() && peek() != ',' && peek() != '\n' && peek() != '\r') field += text_[pos_++];
      }
      // Another field follows a comma even at the end of the text, so "a," gives two fields, the
      // second one empty.
      record.fields.push_back(std::move(field));
      if (atEnd() || takeLineEnd()) break;
      ++pos_;  // the comma
    }
    bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (!blank) table_.records.push_back(std::move(record));
  }

  // Reads a quoted field; false when the record had to be dropped.
  bool readQuoted(std::string& field, int recordLine) {
    ++pos_;  // opening quote
    for (;;) {
      if (atEnd()) {
        // Reported at the record's first line, because the scan has already run to the end of the
        // text by now.
        fail(recordLine, "quoted field is never closed");
        return false;
      }
      char c = text_[pos_++];
      if (c == '"') {
        if (!atEnd() && peek() == '"') {
          field += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == '\r' || c == '\n') {
        // Steps back onto the line end so that takeLineEnd counts it and takes CRLF as one break.
        --pos_;
        takeLineEnd();
        field += '\n';  // line breaks inside texts are stored as LF whatever the file used
        continue;
      }
      field += c;
    }
    if (atEnd() || peek() == ',' || peek() == '\n' || peek() == '\r') return true;
    fail(line_, "text after a closing quote (write a quote inside a quoted field as \"\")");
    skipRestOfLine();
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  CsvTable table_;
};

}  // namespace

CsvTable parseCsv(std::string_view text) { return CsvReader(text).read(); }

}  // namespace engine
