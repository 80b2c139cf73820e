#pragma once
// Names the rows of a parameterised suite by their `name` member:
//   INSTANTIATE_TEST_SUITE_P(Dates, CalcJulianTest, ::testing::ValuesIn(kRows), RowName());
// (A lambda parameter named `info` would shadow the macro's own and fail -Wshadow.)
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

}  // namespace testing_support
