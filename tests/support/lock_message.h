#pragma once

#include <optional>
#include <string>

#include "records/run_lock.h"

// What a refused lock says; nothing when the lock was taken.
inline std::optional<std::string> LockMessage(const std::optional<LockRefusal>& refusal) {
  if (!refusal) return std::nullopt;
  return refusal->Message;
}
