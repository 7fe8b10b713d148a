// Reading the list files of the screenshot modes: one entry per line, names separated by
// blanks. A line is read whole, whatever its length, and so is every name on it.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"

bool zubReadListLine(FILE *file, std::vector<std::string> *names) {
  names->clear();
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back((char)c);
  }
  if (!any) return false;
  std::string name;
  for (char ch : line) {
    if (std::isspace((unsigned char)ch)) {
      if (!name.empty()) names->push_back(name);
      name.clear();
    } else {
      name.push_back(ch);
    }
  }
  if (!name.empty()) names->push_back(name);
  return true;
}
