#pragma once

// Access lists on files, set and read with libacl as setfacl and getfacl do.

#include <acl/libacl.h>
#include <sys/acl.h>

#include <string>

// Gives the file the list, in setfacl's long form ("u::rw-,u:2002:rw-,g::---,m::rw-,o::---");
// false when the system refuses it.
inline bool GiveAccessList(const std::string& path, const std::string& text) {
  acl_t list = acl_from_text(text.c_str());
  if (list == nullptr) return false;
  const bool given = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, list) == 0;
  acl_free(list);
  return given;
}

// The file's list as getfacl -cn shows it, its entries joined by commas; empty when it cannot be
// read.
inline std::string AccessListText(const std::string& path) {
  acl_t list = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (list == nullptr) return "";
  char* text = acl_to_any_text(list, nullptr, ',', TEXT_NUMERIC_IDS | TEXT_ABBREVIATE);
  std::string result = text ? text : "";
  acl_free(text);
  acl_free(list);
  return result;
}
