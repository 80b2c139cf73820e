// Fault tests of the registration store: symbolic links, stores others could change, cut and
// oversized stores, comments people wrote, writers killed in mid-update and writers in several
// processes at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/component/registry.h"
#include "tests/platform/registry_records.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

namespace {

using component::HResult;
using component::kAccessDenied;
using component::kOk;
using component::kStoreCorrupt;
using component::kStoreIo;
using registry_testing::Description;
using registry_testing::LinesOf;
using registry_testing::Names;
using registry_testing::ReadFile;
using registry_testing::RegisterNumbered;
using registry_testing::WriteFile;

// A store created by an update begins with this line, but a store may also have comments above it,
// as the test of kept comments shows.
constexpr char kHeader[] = "component-registry 1\n";
// A store of class 1 with a comment.
const std::string kSeed = std::string(kHeader) + "# seeded by the test\n" + LinesOf(1);

// readlink adds no terminator, so the string is built from the returned count. A path that is not
// a link gives an empty string.
std::string LinkTarget(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

// The mode given to mkdir is cut by the umask, so a mode such as 0777 or 01777 would not arrive
// without the chmod. The function returns void because the ASSERT macros need that.
void MakeFolder(const std::string& path, mode_t mode) {
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;  // past the umask
}

// The target is stored as written and not checked, which lets the tables build dangling links and
// loops. A relative target is resolved from the folder that holds the link.
void Link(const std::string& target, const std::string& link) {
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
}

// Every entry under a folder with what it holds (a file's text, a link's target), links not
// followed: a refused update must leave this as it was.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  namespace fs = std::filesystem;
  // By default the iterator does not descend into linked folders, so a link shows up as one entry
  // and its target is listed only where it really lies.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string path = e.path().string();
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    // Keys are paths below the folder with their leading slash, such as "/data/store", so a test
    // can name an entry without the folder's own path.
    std::string& what = entries[path.substr(folder.size())];
    if (S_ISLNK(info.st_mode)) {
      what = "link to " + LinkTarget(path);
    } else if (S_ISREG(info.st_mode)) {
      // The permission bits are printed in decimal: 0640 reads "file 416: " and 0600 reads "file
      // 384: ". A change of mode alone therefore makes two snapshots differ.
      what = "file " + std::to_string(info.st_mode & 07777) + ": " + ReadFile(path);
    } else {
      what = "other " + std::to_string(info.st_mode);
    }
  }
  return entries;
}

// The process identifier of a child that has exited and been reaped.
pid_t DeadPid() {
  // The child leaves through _exit, so it runs none of the exit handlers it inherited from the
  // test program. The parent must reap it, because an unreaped child still holds its process
  // identifier and would look alive.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own
// PrivateRegistry. The tables write folder()/registry by hand, so store() has to name that same
// path.
class StoreFaultTest : public ::testing::Test {
 protected:
  const std::string& folder() const { return registry_.folder(); }
  const std::string& store() const { return registry_.path(); }

  testing_support::PrivateRegistry registry_;
};

// --- Symbolic links: an update writes through to the link's target. ---

struct LinkedStore {
  const char* name;
  void (*arrange)(const std::string& folder);  // makes folder/registry a link
  const char* target;                          // the real store, under the folder
  // Tells whether the target was seeded before the update. It selects the expected mode and text,
  // and whether class 1 must be found afterwards.
  bool existed;
};

void PrintTo(const LinkedStore& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from StoreFaultTest.
class LinkedStoreTest : public StoreFaultTest, public ::testing::WithParamInterface<LinkedStore> {};

TEST_P(LinkedStoreTest, UpdateWritesThroughToTheTargetBesideIt) {
  const LinkedStore& c = GetParam();
  c.arrange(folder());
  const std::string target = folder() + "/" + c.target;
  // Taken after arrange, so the links and the seeded target are part of the state that has to
  // survive.
  const std::map<std::string, std::string> before = Snapshot(folder());

  ASSERT_EQ(RegisterNumbered(2), kOk) << Description();

  // The links are as they were; only the target changed, with its comment and mode kept.
  std::map<std::string, std::string> after = Snapshot(folder());
  const std::string target_key = "/" + std::string(c.target);
  const std::string lock_key = target_key + ".lock";
  // The lock and the target are checked by name and then erased from the snapshot. What remains
  // must equal the earlier state, which catches stray files without listing them.
  EXPECT_EQ(after.count(lock_key), 1u) << "the lock sits beside the target";
  after.erase(lock_key);
  // An existing target keeps its mode 0640 and its text, with the lines of class 2 appended. A
  // target the update creates gets mode 0600 and a bare header.
  EXPECT_EQ(after[target_key], c.existed ? "file 416: " + kSeed + LinesOf(2)
                                         : "file 384: " + std::string(kHeader) + LinesOf(2));
  after.erase(target_key);
  std::map<std::string, std::string> unchanged = before;
  // For the dangling row this erases nothing, since the target did not exist yet.
  unchanged.erase(target_key);
  EXPECT_EQ(after, unchanged);  // no temporary file, no lock beside the link, links untouched

  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), kOk) << Description();
  EXPECT_NE(contents.FindClass(registry_testing::NumberedGuid(2)), nullptr);
  EXPECT_EQ(contents.FindClass(registry_testing::NumberedGuid(1)) != nullptr, c.existed);
}

// Leaves a real store at data/store inside a private folder. Its mode differs from the 0600 that a
// new store gets, so a rewrite that lost the old mode would be noticed.
void SeedTarget(const std::string& folder) {
  MakeFolder(folder + "/data", 0700);
  WriteFile(folder + "/data/store", kSeed);
  ::chmod((folder + "/data/store").c_str(), 0640);  // 416: a mode the rewrite keeps
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedStoreTest,
                         ::testing::Values(LinkedStore{"Relative",
                                                       [](const std::string& f) {
                                                         SeedTarget(f);
                                                         Link("data/store", f + "/registry");
                                                       },
                                                       "data/store", true},
                                           LinkedStore{"Absolute",
                                                       [](const std::string& f) {
                                                         SeedTarget(f);
                                                         Link(f + "/data/store", f + "/registry");
                                                       },
                                                       "data/store", true},
                                           // The second link is read relative to its own folder.
                                           LinkedStore{"ToALink",
                                                       [](const std::string& f) {
                                                         SeedTarget(f);
                                                         Link("store", f + "/data/hop");
                                                         // The chain is registry to data/hop to data/store.
                                                         // Reading the second link from the top folder would
                                                         // lead to folder/store, which does not exist.
                                                         Link("data/hop", f + "/registry");
                                                       },
                                                       "data/store", true},
                                           // Others may add files there, but not replace ours.
                                           LinkedStore{"IntoAStickyFolderAnyoneMayWrite",
                                                       [](const std::string& f) {
                                                         SeedTarget(f);
                                                         ::chmod((f + "/data").c_str(), 01777);
                                                         Link("data/store", f + "/registry");
                                                       },
                                                       "data/store", true},
                                           LinkedStore{"Dangling",
                                                       [](const std::string& f) {
                                                         // The folder exists and only the file is absent, so
                                                         // the update can create the target. A link into an
                                                         // absent folder is refused instead, as a row of
                                                         // UnsafeStoreTest shows.
                                                         MakeFolder(f + "/data", 0700);
                                                         Link("data/store", f + "/registry");
                                                       },
                                                       "data/store", false}),
                         testing_support::RowName());

// Half of the writers reach the store by the link and half by its real path. If the lock were
// placed beside the path as given, the two halves would hold different locks and could overwrite
// each other's classes.
TEST_F(StoreFaultTest, WritersThroughTheLinkAndToTheTargetShareOneLock) {
  SeedTarget(folder());
  Link("data/store", store());
  constexpr std::uint32_t kWriters = 4, kEach = 8;
  std::vector<pid_t> writers;
  for (std::uint32_t w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // Set after the fork, so the variable changes in this child only. Writers 1 and 3 go
      // straight to the target, while 0 and 2 keep the link.
      if (w % 2 == 1) ::setenv("COMPONENT_REGISTRY", (folder() + "/data/store").c_str(), 1);
      for (std::uint32_t i = 0; i < kEach; ++i) {
        // Each writer has its own range of numbers, 100 to 107 for the first and 400 to 407 for
        // the last. None overlap and none is the seeded class 1, so a missing class means a lost
        // update.
        if (component::Failed(RegisterNumbered(100 * (w + 1) + i))) ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  // Every writer is reaped before the store is read, so the counts below are final: the seed plus
  // 4 times 8, which is 33.
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // An update that renamed its new file over the link would leave a regular file here, and
  // LinkTarget would return an empty string.
  EXPECT_EQ(LinkTarget(store()), "data/store");
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), kOk) << Description();
  EXPECT_EQ(contents.classes.size(), 1 + kWriters * kEach);
  EXPECT_EQ(contents.prog_ids.size(), 1 + kWriters * kEach);
}

// --- Stores, links and lock files that others could change, and links that lead nowhere. ---

struct UnsafeStore {
  const char* name;
  void (*arrange)(const std::string& folder);  // folder/registry is the store named
  // The two codes differ where only the update is refused: reading takes no lock, so a bad lock
  // file does not stop it.
  HResult read_code;
  HResult write_code;
  const char* mentions;  // in the description of each failure
  bool needs_root;       // to make files of another user
};

void PrintTo(const UnsafeStore& row, std::ostream* out) { *out << row.name; }

class UnsafeStoreTest : public StoreFaultTest, public ::testing::WithParamInterface<UnsafeStore> {};

TEST_P(UnsafeStoreTest, IsRefusedAndNothingIsWritten) {
  const UnsafeStore& c = GetParam();
  // Only root can give a file to another user, so these rows are skipped before arrange touches
  // the folder.
  if (c.needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs to make files of another user";
  c.arrange(folder());
  const std::map<std::string, std::string> before = Snapshot(folder());

  component::RegistryContents contents;
  EXPECT_EQ(component::ReadRegistry(&contents), c.read_code);
  if (c.read_code != kOk) {
    // Description() takes the thread's error information, so the text is kept in a string for both
    // checks and read before the next call into the layer.
    const std::string why = Description();
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
    // The message has to name the configured path, even when the fault lies in the target of a
    // link or in its folder.
    EXPECT_NE(why.find(store()), std::string::npos) << why;
  }
  EXPECT_EQ(RegisterNumbered(2), c.write_code);
  const std::string why = Description();
  EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  // The snapshot also covers names and modes, so a refused update may not leave a lock or a
  // temporary file behind.
  EXPECT_EQ(Snapshot(folder()), before);
}

// Used as owner and group in the rows that need root, where it differs from the effective user 0
// under which they run.
constexpr uid_t kOtherUser = 65534;

INSTANTIATE_TEST_SUITE_P(
    Stores, UnsafeStoreTest,
    ::testing::Values(
        UnsafeStore{"GroupCanWrite",
                    [](const std::string& f) {
                      WriteFile(f + "/registry", kSeed);
                      ::chmod((f + "/registry").c_str(), 0620);
                    },
                    kAccessDenied, kAccessDenied, "other users", false},
        UnsafeStore{"LinkIntoAFolderAnyoneMayWrite",
                    [](const std::string& f) {
                      // The store itself is private here; its folder alone causes the refusal.
                      // Without the sticky bit, anyone who may write to the folder could replace
                      // the file. The accepted row of LinkedStoreTest uses the same permissions
                      // plus that bit.
                      MakeFolder(f + "/data", 0777);
                      WriteFile(f + "/data/store", kSeed);
                      Link("data/store", f + "/registry");
                    },
                    kAccessDenied, kAccessDenied, "/data can be written by other users", false},
        UnsafeStore{"LinkToAStoreOthersCanWrite",
                    [](const std::string& f) {
                      SeedTarget(f);
                      ::chmod((f + "/data/store").c_str(), 0666);
                      Link("data/store", f + "/registry");
                    },
                    kAccessDenied, kAccessDenied, "other users", false},
        UnsafeStore{"LinkIntoAFolderOfAnotherUser",
                    [](const std::string& f) {
                      SeedTarget(f);
                      ::chmod((f + "/data").c_str(), 0755);
                      // Mode 0755 gives other users no write permission, so the folder's owner is
                      // the only reason left for refusing it.
                      ASSERT_EQ(::chown((f + "/data").c_str(), kOtherUser, kOtherUser), 0);
                      Link("data/store", f + "/registry");
                    },
                    kAccessDenied, kAccessDenied, "another user", true},
        UnsafeStore{"LinkOfAnotherUser",
                    [](const std::string& f) {
                      SeedTarget(f);
                      Link("data/store", f + "/registry");
                      // lchown changes the owner of the link itself. chown would follow the link
                      // and change the store, which is a different case.
                      ASSERT_EQ(::lchown((f + "/registry").c_str(), kOtherUser, kOtherUser), 0);
                    },
                    kAccessDenied, kAccessDenied, "another user", true},
        UnsafeStore{"LinkToAFolder",
                    [](const std::string& f) {
                      MakeFolder(f + "/data", 0700);
                      Link("data", f + "/registry");
                    },
                    kStoreIo, kStoreIo, "not a regular file", false},
        UnsafeStore{"LoopOfLinks",
                    [](const std::string& f) {
                      // The two links point at each other, so following them never reaches a file
                      // and has to end in an error.
                      Link("hop", f + "/registry");
                      Link("registry", f + "/hop");
                    },
                    kStoreIo, kStoreIo, "symbolic links", false},
        // Reading needs no lock and finds an empty store; only the update is refused.
        UnsafeStore{"DanglingLinkIntoAMissingFolder",
                    [](const std::string& f) { Link("gone/store", f + "/registry"); }, kOk,
                    kStoreIo, "gone/store", false},
        UnsafeStore{"LockFileIsALink",
                    [](const std::string& f) {
                      WriteFile(f + "/registry", kSeed);
                      // The link's target does not exist. The unchanged snapshot proves that
                      // opening the lock did not follow the link and create "elsewhere".
                      Link("elsewhere", f + "/registry.lock");
                    },
                    kOk, kStoreIo, "cannot lock", false},
        UnsafeStore{"LockFileOfAnotherUser",
                    [](const std::string& f) {
                      WriteFile(f + "/registry", kSeed);
                      WriteFile(f + "/registry.lock", "");
                      ASSERT_EQ(::chown((f + "/registry.lock").c_str(), kOtherUser, kOtherUser), 0);
                    },
                    kOk, kAccessDenied, "registry.lock", true}),
    testing_support::RowName());

// --- Size: a store is read whole, so a huge one is refused instead of read. ---

struct SizedStore {
  const char* name;
  std::size_t bytes;  // header, class 1, then comment lines
  HResult read_code;
  HResult write_code;  // registering class 2
};

void PrintTo(const SizedStore& row, std::ostream* out) { *out << row.name; }

class SizedStoreTest : public StoreFaultTest, public ::testing::WithParamInterface<SizedStore> {};

// Builds a store of an exact size, then reads and updates it. The limit itself can still be read;
// one byte more is refused as corrupt. The update fails in each row, and the store must keep its
// size.
TEST_P(SizedStoreTest, PastTheLimitIsRefusedAndLeftAsItIs) {
  const SizedStore& c = GetParam();
  std::string text = std::string(kHeader) + LinesOf(1);
  if (c.bytes <= 4 * registry_testing::kStoreLimit) {
    while (text.size() < c.bytes) {
      // The count includes the line end, so an 80-byte line is '#', 78 x's and the line end. The
      // last line takes what is left; with 1 byte left the '#' itself is replaced, giving an empty
      // line. The text thus ends at exactly c.bytes.
      const std::size_t line = std::min<std::size_t>(c.bytes - text.size(), 80);
      text += "#" + std::string(line - 1, 'x');
      text.back() = '\n';
    }
    WriteFile(store(), text);
  } else {  // a sparse file: no need to write it all
    WriteFile(store(), text);
    // Extending a file with truncate sets its size and fills the gap with bytes that read as zero,
    // so a gibibyte costs almost no disk space or time.
    ASSERT_EQ(::truncate(store().c_str(), static_cast<off_t>(c.bytes)), 0);
  }
  struct stat info;
  ASSERT_EQ(::stat(store().c_str(), &info), 0);
  // Confirms that the store has the intended size, since the rows at and just over the limit
  // differ by a single byte.
  ASSERT_EQ(static_cast<std::size_t>(info.st_size), c.bytes);

  component::RegistryContents contents;
  EXPECT_EQ(component::ReadRegistry(&contents), c.read_code);
  if (c.read_code == kOk) {
    EXPECT_NE(contents.FindClass(registry_testing::NumberedGuid(1)), nullptr);
  } else {
    EXPECT_NE(Description().find("1 MiB"), std::string::npos);
  }
  EXPECT_EQ(RegisterNumbered(2), c.write_code);
  EXPECT_NE(Description().find("1 MiB"), std::string::npos);
  ASSERT_EQ(::stat(store().c_str(), &info), 0);
  EXPECT_EQ(static_cast<std::size_t>(info.st_size), c.bytes);
  // The huge store is compared by size only; reading it back would pull a gibibyte into memory.
  if (c.bytes <= 4 * registry_testing::kStoreLimit) {
    EXPECT_EQ(ReadFile(store()), text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedStoreTest,
    ::testing::Values(
        // Read, but one more class would take it past the limit: not written either.
        SizedStore{"AtTheLimit", registry_testing::kStoreLimit, kOk, kStoreIo},
        SizedStore{"OneByteOver", registry_testing::kStoreLimit + 1, kStoreCorrupt, kStoreCorrupt},
        SizedStore{"OneGibibyte", std::size_t{1} << 30, kStoreCorrupt, kStoreCorrupt}),
    testing_support::RowName());

// --- Comments and blank lines stay where they were. ---

TEST_F(StoreFaultTest, UpdatesKeepCommentsAndBlankLinesInPlace) {
  // The header stands on the second line here, below a comment, and the store must still be
  // accepted.
  const std::string head = "# Registrations of this user, edited by hand.\n" +
                           std::string(kHeader) + "\n# first\n" + LinesOf(1) +
                           "# second, kept for now\n";
  WriteFile(store(), head + LinesOf(2) + "# the end, without a line end");
  ASSERT_EQ(RegisterNumbered(3), kOk) << Description();
  // The type library of class n is numbered n + 100000, so class 2 is removed together with
  // library 100002.
  ASSERT_EQ(component::UnregisterClass(registry_testing::NumberedGuid(2),
                                       registry_testing::NumberedGuid(100002)),
            kOk);
  ASSERT_EQ(RegisterNumbered(1), kOk);  // the same records again: they keep their place
  // The comment above class 2 stays although its records are gone. The final comment gains a line
  // end, without which the first record of class 3 would have become part of that comment.
  EXPECT_EQ(ReadFile(store()), head + "# the end, without a line end\n" + LinesOf(3));
}

// --- Writers killed in mid-update, and stale temporary files. ---

TEST_F(StoreFaultTest, NextUpdateRemovesTheTemporaryFilesOfDeadWritersOnly) {
  WriteFile(store(), kSeed);
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(::getpid());
  // Each of these names misses the pattern of a stale temporary file in one respect, so an update
  // that matched too loosely would delete it.
  const std::vector<std::string> kept = {
      "other.tmp-" + dead + "-a1B2c3",          // another store's
      "registry.backup",                        // not a temporary name
      "registry.tmp-" + alive + "-a1B2c3",      // its writer still runs
      "registry.tmp-" + dead + "-a1B2c",        // too short
      "registry.tmp-" + dead + "-a1B2c3.keep",  // too long
      "registry.tmp-0" + dead + "-a1B2c3",      // not a process identifier as written
  };
  for (const std::string& name : kept) WriteFile(folder() + "/" + name, "x");
  WriteFile(folder() + "/registry.tmp-" + dead + "-a1B2c3", "a full copy");
  WriteFile(folder() + "/registry.tmp-" + dead + "-ZZZZZZ", "another");
  // "folder" and "linked" have six characters like the real suffixes, and the writer is dead, so
  // the names match in full. Only the kind of entry protects them.
  MakeFolder(folder() + "/registry.tmp-" + dead + "-folder", 0700);  // not a file
  Link("registry", folder() + "/registry.tmp-" + dead + "-linked");  // nor this

  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), kOk);
  // The five beyond the kept files are the store, the two stale copies, the folder and the link.
  EXPECT_EQ(Names(folder()).size(), kept.size() + 5) << "reading removes nothing";
  ASSERT_EQ(RegisterNumbered(2), kOk) << Description();

  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"registry", "registry.lock", "registry.tmp-" + dead + "-folder",
                                   "registry.tmp-" + dead + "-linked"});
  // Names() returns a sorted list, so the expected one has to be sorted as well.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder()), expected);
}

// Each round forks a writer that registers classes without end, kills it after a random delay and
// checks that the store holds whole updates only. The next round carries on from what the dead
// writer left, stale files included.
TEST_F(StoreFaultTest, KilledWriterLeavesTheOldOrTheNewStore) {
  // A store of a hundred classes, so each update spends a while writing and syncing.
  std::string text = std::string(kHeader) + "# seeded\n";
  for (std::uint32_t n = 1; n <= 100; ++n) text += LinesOf(n);
  WriteFile(store(), text);

  // The fixed seed repeats the same delays on each run, though where a kill lands in an update
  // still depends on scheduling.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  std::uint32_t next = 1000;  // the first class the next writer registers
  int kills = 0, left_behind = 0;
  // The deadline matters only after ten kills; before that the loop goes on regardless. Reaching
  // class 3000 ends it in any case, which bounds the size of the store.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  // Until ten kills and one of them left a temporary file, within a time and a size budget.
  while (next < 3000 &&
         (kills < 10 || (left_behind == 0 && std::chrono::steady_clock::now() < deadline))) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      // The loop has no end of its own. The child exits by itself only when a registration fails,
      // and the WIFSIGNALED check in the parent then reports it.
      for (std::uint32_t n = next;; ++n) {
        if (component::Failed(RegisterNumbered(n))) ::_exit(1);
      }
    }
    ASSERT_GT(writer, 0);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";
    ++kills;

    // Whole updates only: the seeds, and the writer's classes from `next` on without a gap,
    // each with its programmatic identifier.
    component::RegistryContents contents;
    ASSERT_EQ(component::ReadRegistry(&contents), kOk) << Description();
    // Starts one below the writer's first number, so a writer killed before finishing any update
    // counts as having added none.
    std::uint32_t last = next - 1;
    for (const component::ClassRecord& r : contents.classes) {
      if (r.class_id.data1 >= next) last = std::max(last, r.class_id.data1);
    }
    // With next at 1000 and classes 1000 to 1004 stored, last is 1004 and the count must be 105.
    // With none stored, last is 999 and the count stays 100.
    ASSERT_EQ(contents.classes.size(), 100 + (last - 999));
    ASSERT_EQ(contents.prog_ids.size(), contents.classes.size());
    // Steps through the seeds 1 to 100 and then jumps to 1000. If last is 999 the jump ends the
    // loop. Together with the count above, this rules out gaps.
    for (std::uint32_t n = 1; n <= last; n = (n == 100 ? 1000 : n + 1)) {
      ASSERT_NE(contents.FindProgId("test.class" + std::to_string(n)), nullptr) << n;
    }
    next = last + 1;
    const std::size_t names = Names(folder()).size();
    // The store and its lock make two names; anything more is a temporary file from a killed
    // writer.
    left_behind += names > 2 ? 1 : 0;
  }
  // Recorded in the test report because the loop may run out of time without catching a leftover
  // file, and the test does not fail for that.
  RecordProperty("kills", kills);
  RecordProperty("kills that left a temporary file", left_behind);

  // The killed writers have been reaped, so this update must clear their temporary files. It also
  // shows that a lock held by a killed writer does not block later ones.
  ASSERT_EQ(RegisterNumbered(1), kOk) << Description();
  EXPECT_EQ(Names(folder()), (std::vector<std::string>{"registry", "registry.lock"}));
}

// --- Writers in several processes at once. ---

TEST_F(StoreFaultTest, ConcurrentProcessesLoseNothing) {
  WriteFile(store(), kSeed);
  constexpr std::uint32_t kWriters = 6, kEach = 8;
  std::vector<pid_t> writers;
  for (std::uint32_t w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (std::uint32_t i = 0; i < kEach; ++i) {
        if (component::Failed(RegisterNumbered(100 * (w + 1) + i))) ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  component::RegistryContents contents;
  ASSERT_EQ(component::ReadRegistry(&contents), kOk) << Description();
  // The seed plus 6 times 8 gives 49. Each class brings its own programmatic identifier and type
  // library, so all three lists must reach that count.
  EXPECT_EQ(contents.classes.size(), 1 + kWriters * kEach);
  EXPECT_EQ(contents.prog_ids.size(), 1 + kWriters * kEach);
  EXPECT_EQ(contents.type_libraries.size(), 1 + kWriters * kEach);
  EXPECT_NE(ReadFile(store()).find("# seeded by the test\n"), std::string::npos);
  // Writers that finish normally leave no temporary files, only the store and the lock.
  EXPECT_EQ(Names(folder()), (std::vector<std::string>{"registry", "registry.lock"}));
}

}  // namespace
