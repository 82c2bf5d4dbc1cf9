#pragma once

#include <string_view>

// The four header labels of the record sheet; the add form prompts with the same texts at the
// same places.
constexpr std::string_view KeyNameLabel = " (1)    Key Name: ";
constexpr std::string_view DateLabel = " (2) Date: ";
constexpr std::string_view LastNameLabel = " (3)   Last Name: ";
constexpr std::string_view FirstNameLabel = " (4) First Name: ";
