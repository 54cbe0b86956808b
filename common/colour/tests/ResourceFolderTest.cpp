/*
 * Starts the helper program QX_RESOURCE_PATHS_PROGRAM as a child process and compares the paths it
 * prints with the Resources folder next to it. RunFromRoot prepares the child's environment,
 * output and current folder, collects what it writes and splits it into lines. The test then
 * checks the order of the lines, that each path exists, and what the resource folder holds. If the
 * pipe or the start fails, no lines come back and the count check fails.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The resource folder lies beside the programs: a program started from the build's bin folder,
// from another current folder and without the PDF library's environment setting, finds its
// resources there.
namespace {

extern "C" char** environ;

// Runs the program from the root folder and gives its output lines.
std::vector<std::string> RunFromRoot(const std::string& program) {
  std::vector<std::string> lines;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return lines;
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // rfind with position 0 matches only at the start, so this drops exactly the two variables
    // that could point the child to other resources.
    if (entry.rfind("QX_PDFLIB_RESOURCES=", 0) != 0 && entry.rfind("QX_ROOT=", 0) != 0) environment.push_back(entry);
  }
  std::vector<char*> envp;
  // envp holds pointers into the strings of environment, so that vector must not change until the
  // child has been started.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // Only the child changes its folder. The program is started after these actions, so its path
  // must be absolute: a relative one would be looked up from the root.
  posix_spawn_file_actions_addchdir_np(&actions, "/");
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end before reading, or read would wait for ever for the
  // end of the output.
  close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; err == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(pipeFds[0]);
  // Waiting comes after the reading, so a child with much output cannot block on a full pipe while
  // the parent waits for it.
  if (err == 0) waitpid(pid, nullptr, 0);
  // Only text that ends in a newline becomes a line; a last piece without one is dropped.
  for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(output.substr(start, end - start));
  return lines;
}

TEST(ResourceFolderTest, AProgramInBinFindsItsResourcesBesideIt) {
  const std::filesystem::path bin = std::filesystem::path(QX_RESOURCE_PATHS_PROGRAM).parent_path();
  const std::filesystem::path resources = bin / "Resources";
  const std::vector<std::string> lines = RunFromRoot(QX_RESOURCE_PATHS_PROGRAM);
  const std::vector<std::filesystem::path> expected = {
      resources, resources / "lng", resources / "ICC", resources / "Report Templates" / "Default" / "ServerReportDefault.prefs"};
  // The loop below indexes lines by the expected count, so a wrong count has to end the test here.
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i], std::filesystem::path(lines[i]));
    EXPECT_TRUE(std::filesystem::exists(lines[i])) << lines[i];
  }
  for (const char* folder : {"Action Lists", "PDF Profiles", "Report Templates", "ICC", "lng"})
    EXPECT_TRUE(std::filesystem::is_directory(resources / folder)) << folder;
  // The five files are the Gray, RGB, CMYK, Lab and XYZ profiles; any further file in the folder
  // fails the test.
  EXPECT_EQ(5, std::distance(std::filesystem::directory_iterator(resources / "ICC"), {}));
}

}  // namespace
