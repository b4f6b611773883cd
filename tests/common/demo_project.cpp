/*
 * Runs the generator program fixed at build time, passing it the target folder and the path of the
 * trelvan7 binary, or fails the test when no generator was built in.
 */
#include "common/demo_project.h"

#include <gtest/gtest.h>

#include "common/run_program.h"

namespace trelvan::test {

void WriteDemoProject(const std::filesystem::path& folder) {
#ifdef TRELVAN_DEMO_GENERATOR
  const ProgramResult result =
      RunProgram(TRELVAN_DEMO_GENERATOR, {folder.string(), TRELVAN_BIN_DIR "/trelvan7"});
  // A failed ASSERT returns from this function only; the calling test goes on unless it checks for
  // the failure.
  ASSERT_EQ(result.exitCode, 0) << result.output;
#else
  FAIL() << "built without the demo generator; cannot write the demo project into "
         << folder.string();
#endif
}

}  // namespace trelvan::test
