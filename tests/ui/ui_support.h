#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/file_locations.h"

namespace ui_test {

// A wait that may hang inside a handler is cut off by this, with a clear message.
class Deadline {
 public:
  explicit Deadline(int ms, const char* what) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [what] {
      std::fprintf(stderr, "deadline passed: %s\n", what);
      std::_Exit(1);
    });
    timer_.start(ms);
  }

 private:
  QTimer timer_;
};

// Fresh folders for one test, with the shipped support files beside them.
inline platform::FileLocations tempFiles(const char* name) {
  namespace fs = std::filesystem;
  const fs::path base =
      fs::temp_directory_path() / (std::string("ecutool-ui-") + name + "-" +
                                   std::to_string(QCoreApplication::applicationPid()));
  fs::remove_all(base);
  return {base / "system", base / "user", base / "scratch", ECUTOOL_DATA_DIR};
}

// The whole of a file; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Lets events run for `ms` of real time, sleeping while there are none.
inline void runEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Lets events run until `done()` or `ms` of real time have passed, checking
// every 20 ms. Tests wait for a state this way, never read it at a fixed
// moment, and give generous bounds: on a busy machine the tool's timers and
// the simulated ECU's replies run late.
template <typename Done>
bool runEventsUntil(Done done, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) runEventsFor(20);
  return done();
}

// The environment of a program run without a display in its own folders.
inline QProcessEnvironment headless(const platform::FileLocations& files) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  env.insert("ECUTOOL_SYSTEM_FILES", QString::fromStdString(files.systemFilesDir.string()));
  env.insert("ECUTOOL_USER_FILES", QString::fromStdString(files.userFilesDir.string()));
  env.insert("ECUTOOL_SCRATCH", QString::fromStdString(files.scratchDir.string()));
  return env;
}

// How a program run to its end finished, and what it wrote.
struct Finished {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Waits for a started program to end; killed after `ms`, which the error
// output says.
inline Finished waitFinished(QProcess& process, int ms) {
  Finished r;
  if (!process.waitForFinished(ms)) {
    process.kill();
    process.waitForFinished();
    r.err = "did not finish in time";
    return r;
  }
  r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  r.out = process.readAllStandardOutput().toStdString();
  r.err = process.readAllStandardError().toStdString();
  return r;
}

// Runs `program` in `env`, its standard output to `outputFile` when one is
// named.
inline Finished runProgram(const QString& program, const QStringList& args,
                           const QProcessEnvironment& env, int ms = 90'000,
                           const QString& outputFile = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
  process.start(program, args);
  return waitFinished(process, ms);
}

}  // namespace ui_test
