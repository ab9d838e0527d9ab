#pragma once
// OKULA's own texts that several tests expect.

#include <string>

inline const std::string OKULA_BANNER = "\nOKULA v1.0  - 24bit binary file viewer.\n";
