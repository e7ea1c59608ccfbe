#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr time_t kStaleTempSeconds = 60;

// A set file reached through a link is replaced where it lies, so the link stays a link.
QString LinkTarget(const QString& fileName)
{
    QString target = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink()) {
            break;
        }
        target = info.symLinkTarget();
    }
    return target;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameIn(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray TempNameBeside(const QByteArray& target)
{
    return target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// A name TempNameBeside gives for this target.
bool IsTempNameOf(const QByteArray& name, const QByteArray& targetName)
{
    const QByteArray head = targetName + ".tmp";
    const qsizetype tail = name.size() - head.size();
    if (!name.startsWith(head) || tail < 1 || tail > 7) {
        return false;
    }
    for (qsizetype at = head.size(); at < name.size(); ++at) {
        const char c = name[at];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

// Removes what a save of this target killed before its rename left beside it (on a file system
// without unnamed files the new bytes are written under a name). A minute old at least: a save
// of the same file still running elsewhere keeps its own.
void RemoveStaleTempFiles(const QByteArray& target)
{
    DIR* folder = ::opendir(FolderOf(target).constData());
    if (folder == nullptr) {
        return;
    }
    const QByteArray targetName = NameIn(target);
    const time_t staleBefore = ::time(nullptr) - kStaleTempSeconds;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat info = {};
        if (IsTempNameOf(entry->d_name, targetName) &&
            ::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_mtime < staleBefore) {
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
        }
    }
    ::closedir(folder);
}

// Opens a new file beside the target: created here, so no one else's file is overwritten.
int CreateBeside(const QByteArray& target, QByteArray& tempName)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = TempNameBeside(target);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Names a file opened without a name (O_TMPFILE) beside the target, for the rename.
bool LinkBeside(int fd, const QByteArray& target, QByteArray& tempName)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = TempNameBeside(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tempName.constData(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(fd, "", AT_FDCWD, tempName.constData(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    tempName.clear();
    return false;
}

// The new file takes the old one's permissions; a new name keeps what the umask gives.
bool WriteAndSync(int fd, const QByteArray& bytes, const struct stat* old)
{
    return (old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
           ::fsync(fd) == 0;
}

// The rename's own entry reaches the disk with the folder's sync; a file system that cannot
// sync a folder still has the new file in place, so this is not a failure.
void SyncFolderOf(const QByteArray& path)
{
    const int fd = ::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool ReplaceFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](int code) {
        if (error) {
            *error = qt_error_string(code);
        }
        return false;
    };
    if (fileName.isEmpty()) {
        return fail(ENOENT);
    }
    const QByteArray target = QFile::encodeName(LinkTarget(fileName));
    RemoveStaleTempFiles(target);
    struct stat oldInfo = {};
    const struct stat* old = ::stat(target.constData(), &oldInfo) == 0 ? &oldInfo : nullptr;
    // Written without a name and named only once whole, so that a kill during the write leaves
    // nothing behind; where the file system has no unnamed files, under a name from the start.
    QByteArray tempName;
    int fd = ::open(FolderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (!WriteAndSync(fd, bytes, old)) {
            const int reason = errno;
            ::close(fd);
            return fail(reason);
        }
        if (!LinkBeside(fd, target, tempName)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        fd = CreateBeside(target, tempName);
        if (fd < 0) {
            return fail(errno);
        }
        if (!WriteAndSync(fd, bytes, old)) {
            const int reason = errno;
            ::close(fd);
            ::unlink(tempName.constData());
            return fail(reason);
        }
    }
    // close() can be where a network file system first reports a failed write.
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(tempName.constData());
        return fail(reason);
    }
    if (::rename(tempName.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(tempName.constData());
        return fail(reason);
    }
    SyncFolderOf(target);
    return true;
}
