// The desktop entry that starts the program at login: written, read back, valid, removed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/AppError.h"
#include "platform/linux/XdgAutostart.h"

using namespace dudi;

namespace {

// A missing or unreadable file gives an empty array, so a failed read shows up as a failed
// contains check.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(XdgAutostart, WritesAValidEntryAndRemovesIt) {
    QTemporaryDir config;
    const QString folder = config.filePath(QStringLiteral("deeper/autostart"));
    // The folder does not exist yet, and the program path holds quotes, a percent sign, a dollar
    // sign and a backslash. The test therefore covers both making the folder and the Exec quoting.
    XdgAutostart autostart(folder, "/opt/My \"Games\"/100% $dudi\\raridav");
    EXPECT_FALSE(autostart.isEnabled());
    autostart.setEnabled(true);
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_EQ(autostart.entryPath(), folder + QStringLiteral("/dudiraridav.desktop"));
    const QByteArray text = readAll(autostart.entryPath());
    // The file must hold each quote, dollar and backslash escaped with a backslash, that backslash
    // doubled again by the entry's string escaping, and the percent doubled.
    EXPECT_TRUE(text.contains(R"(Exec="/opt/My \\"Games\\"/100%% \\$dudi\\\\raridav")"))
        << text.toStdString();

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The validator runs only where it is installed; otherwise this part is skipped.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {autostart.entryPath()});
        ASSERT_TRUE(validate.waitForFinished(10000));
        const QByteArray said = validate.readAll();
        EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString(); // not even a hint
    }

    autostart.setEnabled(false);
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    autostart.setEnabled(false); // nothing to remove is no failure
}

TEST(XdgAutostart, RefusalsRaise) {
    QTemporaryDir config;
    const QString inTheWay = config.filePath(QStringLiteral("autostart"));
    QFile file(inTheWay);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file where the folder should be stops the folder from being made.
    XdgAutostart blocked(inTheWay, "/usr/bin/dudiraridav");
    EXPECT_THROW(blocked.setEnabled(true), PlatformError);

    // /proc takes no new files, so enabling fails there and leaves no entry.
    XdgAutostart readOnly(QStringLiteral("/proc"), "/usr/bin/dudiraridav");
    EXPECT_THROW(readOnly.setEnabled(true), PlatformError);
    EXPECT_FALSE(readOnly.isEnabled());
}
