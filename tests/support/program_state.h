// tests/support/program_state.h -- the show's program-wide state (app/globals.h) compared whole,
// for tests that check that a call changed what it should and nothing else, or left it all as it
// found it.
#pragma once
#include <string>

#include "app/globals.h"

namespace testsupport {

// Every variable of ProgramState in which `after` differs from `before`, one a line,
// "name: before -> after"; empty when they are the same.
std::string programStateChanges(const ProgramState& before, const ProgramState& after);

// Every scene-object pointer in which `after` differs from `before`, one a line, likewise.
std::string sceneObjectChanges(const SceneObjects& before, const SceneObjects& after);

}  // namespace testsupport
