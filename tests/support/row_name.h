#pragma once
// Rows of a parameterised suite: RowName names them by their `name` member,
//   INSTANTIATE_TEST_SUITE_P(Dates, CalcJulianTest, ::testing::ValuesIn(kRows), RowName());
// (a lambda parameter named `info` would shadow the macro's own and fail -Wshadow), and Varied
// makes a row from a base row and what differs from it,
//   Varied(kBase, "NorthPole", [](Case& r) { r.Platz = 90; });
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

template <class Row, class Change>
Row Varied(const Row& base, const char* name, Change change) {
  Row row = base;
  row.name = name;
  change(row);
  return row;
}

}  // namespace testing_support
