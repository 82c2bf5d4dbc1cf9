#pragma once

// The history push of adding scores: still to come.
