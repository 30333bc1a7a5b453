#pragma once

#include "model/file_commit.h"
#include "program/context.h"

#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qv::test {

// Names the steps of every write, and ends the program just before step
// stopAt (counted from 0) or before the first step named stopBefore, as a
// kill would: no destructor runs, no buffer is flushed.
class StoppingSteps final : public WriteSteps {
public:
    static constexpr int kStopped = 42;
    explicit StoppingSteps(qsizetype stopAt = -1, QString stopBefore = {})
        : stopAt_(stopAt), stopBefore_(std::move(stopBefore)) {}
    void step(const QString& what) override {
        if (names.size() == stopAt_ || what == stopBefore_)
            _exit(kStopped);
        names << what;
    }
    QStringList names;

private:
    qsizetype stopAt_;
    QString stopBefore_;
};

// Runs command in a child process of its own that stops as steps says; true
// when it stopped there rather than running through.
inline bool RunStopped(Context& ctx, StoppingSteps steps, const std::function<void(Context&)>& command) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ctx.writeSteps = &steps;
        command(ctx);
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == StoppingSteps::kStopped;
}

}  // namespace qv::test
