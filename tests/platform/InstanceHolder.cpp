// Claims the one-instance lock in the folder named on the command line and prints its part.
//   serve: answers a later start, prints "come-forward" with the later start's launch tokens
//          ("come-forward TOKEN STARTUP-ID", each "-" when empty) and ends with 0
//   hold:  keeps the lock without ever answering
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/SingleInstance.h"

namespace {

const char* claimName(dudi::SingleInstance::Claim claim) {
    switch (claim) {
    case dudi::SingleInstance::Claim::First:
        return "first";
    case dudi::SingleInstance::Claim::HandedOver:
        return "handed-over";
    case dudi::SingleInstance::Claim::NoAnswer:
        return "no-answer";
    case dudi::SingleInstance::Claim::Unguarded:
        return "unguarded";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "serve") != 0 && std::strcmp(argv[2], "hold") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER serve|hold\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    dudi::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const dudi::SingleInstance::Claim claim = instance.claim();
    std::printf("%s\n", claimName(claim));
    std::fflush(stdout);
    if (claim != dudi::SingleInstance::Claim::First)
        return 1;
    if (std::strcmp(argv[2], "hold") == 0) {
        for (;;)
            QThread::sleep(60);
    }
    QObject::connect(&instance, &dudi::SingleInstance::activationRequested, &app,
                     [](const dudi::LaunchTokens& launch) {
                         const auto shown = [](const std::string& token) {
                             return token.empty() ? std::string("-") : token;
                         };
                         std::printf("come-forward %s %s\n", shown(launch.activationToken).c_str(),
                                     shown(launch.startupId).c_str());
                         std::fflush(stdout);
                         QCoreApplication::exit(0);
                     });
    return QCoreApplication::exec();
}
