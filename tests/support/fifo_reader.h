#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace qv::test {

// A named pipe at path with a reader on a thread of its own, which keeps
// what a writer sends until the writer closes the pipe. The reader is open
// from the start, so a writer never waits for it, and it still ends when
// nothing was ever written (or the pipe was replaced by a file).
class FifoReader {
public:
    explicit FifoReader(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        if (mkfifo(name.constData(), 0600) != 0)
            return;
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0)
            thread_ = std::thread([this] { read(); });
    }
    ~FifoReader() { bytes(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool ready() const { return fd_ >= 0; }

    // Once the writer is done: everything it wrote.
    const QByteArray& bytes() {
        writerDone_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return bytes_;
    }

private:
    void read() {
        char chunk[65536];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            const int events = ::poll(&p, 1, 100);
            if (events == 0) {
                if (writerDone_)
                    return;  // no writer ever came
                continue;
            }
            if (events < 0)
                return;
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                bytes_.append(chunk, n);
            else if (n == 0 && (p.revents & POLLHUP))
                return;  // the writer came and closed the pipe
        }
    }

    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> writerDone_{false};
    QByteArray bytes_;
};

}  // namespace qv::test
