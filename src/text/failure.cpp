/*
 * Moves both texts into a Failure and throws it.
 */
#include "text/failure.h"

#include <utility>

void Fail(std::string message, std::string place, FailureKind kind) {
  throw Failure{std::move(message), std::move(place), kind};
}
