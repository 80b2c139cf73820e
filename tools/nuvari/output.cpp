/*
 * Turns a finished Report into text, as a table, JSON or CSV; the renderers read the report and
 * return a new string, leaving the printing to the caller. The table draws on the display side of
 * a Field (label, column, shown, unit) and skips fields without a label or column, while JSON and
 * CSV draw on key and data. The first record decides which columns a table of rows or a CSV header
 * has. Widths go through DisplayWidth, so alignment counts characters and not bytes.
 */
#include "tools/nuvari/output.h"

#include <fmt/format.h>

#include <algorithm>

namespace nuvari_cli {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "21°" has four bytes,
// 32 31 C2 B0; B0 is skipped, so the width is 3.
std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

namespace {

// Text at or over the width comes back whole, never cut; the test also keeps the unsigned width -
// w from wrapping round to a huge count.
std::string Pad(const std::string& text, std::size_t width) {
  const std::size_t w = DisplayWidth(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
  const std::size_t w = DisplayWidth(text);
  return w >= width ? text : std::string(width - w, ' ') + text;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Numbers and times line up on the right, names on the left.
bool RightAligned(const Field& f) { return !f.data.is_string() || f.key.ends_with("time"); }

std::string CsvCell(const nlohmann::ordered_json& v) {
  // Null gives an empty cell, which the plotting script reads as a missing value.
  if (v.is_null()) return "";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string quoted = "\"";
    // A cell with a comma, quote or newline is quoted and its inner quotes doubled: a "b", c
    // becomes "a ""b"", c".
    for (const char c : s) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    return quoted + "\"";
  }
  return v.dump();
}

// Words of a line wrapped at 80 columns, the following lines indented by two spaces.
std::string Wrapped(const std::string& line) {
  constexpr std::size_t kWidth = 80;
  if (DisplayWidth(line) <= kWidth) return line + "\n";
  std::string out, current;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(start, end - start);
    // The 1 is the joining space: a line of 74 columns still takes a word of 5 (74 + 1 + 5 = 80)
    // but not one of 6. Words are not split, so a very long one may run past the width.
    if (!current.empty() && DisplayWidth(current) + 1 + DisplayWidth(word) > kWidth) {
      out += current + "\n";
      current = "  ";
      current += word;
    } else {
      if (!current.empty()) current += ' ';
      current += word;
    }
    start = end + 1;
  }
  return out + current + "\n";
}

}  // namespace

std::string RenderTable(const Report& report) {
  std::string out;
  for (const std::string& line : report.heading) out += Wrapped(line);
  // Labels and values are measured first, then written, so that the units line up as a third
  // column.
  if (report.records.size() == 1 && !report.as_rows) {
    std::size_t label_width = 0, value_width = 0;
    for (const Field& f : report.records[0].fields) {
      if (f.label.empty()) continue;
      label_width = std::max(label_width, DisplayWidth(f.label));
      value_width = std::max(value_width, DisplayWidth(f.shown));
    }
    for (const Field& f : report.records[0].fields) {
      if (f.label.empty()) continue;  // for JSON and CSV only
      out += TrimRight("  " + Pad(f.label, label_width) + "  " + Pad(f.shown, value_width) + "  " +
                       f.unit) +
             "\n";
    }
  } else if (!report.records.empty()) {
    // These point into the first record's fields, which stay in place because the report is const
    // here.
    std::vector<const Field*> columns;
    for (const Field& f : report.records[0].fields) {
      if (!f.column.empty()) columns.push_back(&f);
    }
    std::vector<std::size_t> widths;
    for (const Field* c : columns) {
      std::size_t w = DisplayWidth(c->column);
      for (const Record& r : report.records) {
        for (const Field& f : r.fields) {
          // Fields are matched by key, not position, so a record may lack one; its cell then stays
          // blank.
          if (f.key == c->key) w = std::max(w, DisplayWidth(f.shown));
        }
      }
      widths.push_back(w);
    }
    std::string header, rule;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string sep = i == 0 ? "" : "  ";
      // The first record's field sets the alignment of the whole column; a null there is not a
      // string, so it aligns right.
      header += sep + (RightAligned(*columns[i]) ? PadLeft(columns[i]->column, widths[i])
                                                 : Pad(columns[i]->column, widths[i]));
      rule += sep + std::string(widths[i], '-');
    }
    out += TrimRight(header) + "\n" + rule + "\n";
    for (const Record& r : report.records) {
      std::string line;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string shown;
        for (const Field& f : r.fields) {
          if (f.key == columns[i]->key) shown = f.shown;
        }
        const std::string sep = i == 0 ? "" : "  ";
        line +=
            sep + (RightAligned(*columns[i]) ? PadLeft(shown, widths[i]) : Pad(shown, widths[i]));
      }
      out += TrimRight(line) + "\n";
    }
  }
  for (const std::string& line : report.notes) out += Wrapped(line);
  return out;
}

std::string RenderJson(const Report& report) {
  nlohmann::ordered_json out;
  out["command"] = report.command;
  out["query"] = report.query;
  // Made an array explicitly, so a report without records prints [] and not null.
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (const Record& r : report.records) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    for (const Field& f : r.fields) item[f.key] = f.data;
    results.push_back(std::move(item));
  }
  out["results"] = std::move(results);
  return out.dump(2) + "\n";
}

// Rows follow their own field order without matching keys, so the records must share the first
// one's fields and order. No records gives an empty text, without a header.
std::string RenderCsv(const Report& report) {
  std::string out;
  if (report.records.empty()) return out;
  std::string header;
  for (const Field& f : report.records[0].fields) {
    if (!header.empty()) header += ',';
    header += f.key;
  }
  out += header + "\n";
  for (const Record& r : report.records) {
    std::string line;
    for (const Field& f : r.fields) {
      // Compares addresses, because an empty first cell leaves the line empty and still needs a
      // comma after it.
      if (&f != &r.fields.front()) line += ',';
      line += CsvCell(f.data);
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace nuvari_cli
