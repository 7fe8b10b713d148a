// Test helper: the rows of a "line.dat" written by the plot over a line.
#ifndef ZUB_TESTS_COMMON_LINE_ROWS_H
#define ZUB_TESTS_COMMON_LINE_ROWS_H

#include <sstream>
#include <string>
#include <vector>

// The rows of line.dat after its header: the numbers of each row, a separator row empty.
inline std::vector<std::vector<double>> lineRows(const std::string& text) {
  std::istringstream data(text);
  std::string line;
  std::getline(data, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(data, line)) {
    rows.emplace_back();
    if (line.rfind("NaN", 0) == 0) continue;
    std::istringstream row(line);
    double x;
    while (row >> x) rows.back().push_back(x);
  }
  return rows;
}

#endif
