#pragma once
// What a command answers, and its three forms: an aligned table (a column of labelled values
// for one record, one row per record for a run), JSON and CSV.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace nuvari_cli {

struct Field {
  std::string key;              // JSON and CSV name
  std::string label;            // table label of a single record
  std::string shown;            // table text
  std::string unit;             // table unit or note, may be empty
  nlohmann::ordered_json data;  // JSON and CSV value (null when there is none)
  std::string column;           // header in a table of several records; empty: not a column
};

struct Record {
  std::vector<Field> fields;
  Record() { fields.reserve(20); }
  void Add(Field f) { fields.push_back(std::move(f)); }
};

struct Report {
  std::string command;
  std::vector<std::string> heading;  // lines above the table
  nlohmann::ordered_json query;      // what was asked: place, position, zone
  std::vector<Record> records;
  bool as_rows = false;            // a table of rows even for one record (sky, all planets)
  std::vector<std::string> notes;  // lines below the table
  // Lines for standard error in every form: how a clock time the zone skips or repeats was read.
  std::vector<std::string> warnings;
  // What a plot draws beside the records, as CSV lines (the Sun's stretches of night, twilight
  // and daylight); empty for the others.
  std::string plot_data;
};

std::string RenderTable(const Report& report);
std::string RenderJson(const Report& report);
std::string RenderCsv(const Report& report);

// Columns of a text on a terminal (UTF-8, one column per character).
std::size_t DisplayWidth(const std::string& text);

}  // namespace nuvari_cli
