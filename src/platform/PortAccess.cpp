/*
 * Judges from a port's owner, group and mode whether a user may read and write it, and words the
 * reason and the remedy. JudgePortAccess tries root, the owner, the group and everyone else in
 * that order, and returns at the first that settles it. When none does, ExplainRefusal works out
 * what stands in the way. The verdict rests only on the facts passed in; nothing is asked of the
 * system here.
 */
#include "platform/PortAccess.h"

#include <QCoreApplication>

// The mask drops the file type and keeps the permission and special bits: octal 020660 gives
// "0660", and 0 gives "0000".
QString ModeText(unsigned mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

namespace {

// Why a user who may not open the port is refused, and what would let them.
void ExplainRefusal(TPortAccess& access, const QString& devicePath, const TPortOwnership& port,
                    const TUserIdentity& user, const QString& mode)
{
    constexpr unsigned GroupReadWrite = 0060;
    const bool inGroupNow = user.ProcessGroups.contains(port.Gid);
    const bool inGroupAccount = user.AccountGroups.contains(port.Gid);
    access.CanOpen = false;
    // The three values go in with one call, so a "%1" inside a name would not be taken for a
    // placeholder.
    const QString owned = QCoreApplication::translate("PortAccess", "it belongs to %1, group %2, mode %3")
                              .arg(port.Owner, port.Group, mode);
    // The group's bits would do, so this process is not in the group, or JudgePortAccess would
    // have allowed it. What is left to tell apart is a membership newer than the login and none at
    // all.
    if ((port.Mode & GroupReadWrite) == GroupReadWrite) {
        if (inGroupAccount) {
            access.Reason = QCoreApplication::translate("PortAccess",
                "the user %1 was added to its group %2 after this login began, and a new "
                "group counts only from the next login")
                                .arg(user.Name, port.Group);
            access.Fix = QCoreApplication::translate(
                "PortAccess", "log out and in again (or start a shell in the group with 'newgrp %1')")
                             .arg(port.Group);
        } else {
            // For a port of root and dialout with mode 0660 and a user op: "it belongs to root,
            // group dialout, mode 0660, and the user op is not in dialout".
            access.Reason = QCoreApplication::translate("PortAccess", "%1, and the user %2 is not in %3")
                                .arg(owned, user.Name, port.Group);
            access.Fix = QCoreApplication::translate(
                "PortAccess", "sudo usermod -aG %1 %2, then log out and in again")
                             .arg(port.Group, user.Name);
        }
        return;
    }
    // Neither the group nor everyone may read and write it: joining a group
    // does not help.
    access.Reason = inGroupNow
        ? QCoreApplication::translate("PortAccess",
            "%1, which gives the group, though the user %2 is in it, no read and "
            "write")
              .arg(owned, user.Name)
        : QCoreApplication::translate("PortAccess", "%1: only its owner may read and write it").arg(owned);
    if (devicePath.startsWith(QLatin1String("/dev/pts/")))
        access.Fix = QCoreApplication::translate("PortAccess",
            "a pseudo-terminal belongs to the user who made it: start the simulator "
            "(or whatever made it) as %1")
                         .arg(user.Name);
    else
        access.Fix = QCoreApplication::translate("PortAccess",
            "give the port to the dialout group with read and write for it (sudo chgrp dialout "
            "%1 && sudo chmod 660 %1; a udev rule with GROUP=\"dialout\", MODE=\"0660\" keeps "
            "it), and have the user in dialout")
                         .arg(devicePath);
}

}  // namespace

TPortAccess JudgePortAccess(const QString& devicePath, const TPortOwnership& port, const TUserIdentity& user)
{
    constexpr unsigned OwnerReadWrite = 0600, GroupReadWrite = 0060, OtherReadWrite = 0006;
    // All the bits asked for must be set: 0640 & 0060 is 0040, so read alone does not pass as read
    // and write.
    const auto allows = [&port](unsigned bits) { return (port.Mode & bits) == bits; };
    TPortAccess access;
    access.Known = true;
    // Starts as allowed; the paths that refuse set it back to false, and they alone fill in Fix.
    access.CanOpen = true;
    const QString mode = ModeText(port.Mode);

    // Comes before the mode is looked at, because permission bits do not hold root back.
    if (user.Uid == 0) {
        access.Reason = QCoreApplication::translate("PortAccess", "root may open every port");
        return access;
    }
    // Returns either way, because the system applies only the owner's bits to the owner: with mode
    // 0060 the owner is refused, even as a member of the group.
    if (port.Uid == user.Uid) {
        if (allows(OwnerReadWrite)) {
            access.Reason = QCoreApplication::translate("PortAccess", "the user %1 owns it (mode %2)")
                                .arg(user.Name, mode);
            return access;
        }
        access.CanOpen = false;
        access.Reason = QCoreApplication::translate(
            "PortAccess", "its mode %1 gives its owner, the user %2, no read and write")
                            .arg(mode, user.Name);
        access.Fix = QCoreApplication::translate("PortAccess", "chmod u+rw %1").arg(devicePath);
        return access;
    }
    // The system checks the groups the process runs with, so AccountGroups has no say in the
    // verdict and serves only to explain a refusal.
    const bool inGroupNow = user.ProcessGroups.contains(port.Gid);
    if (inGroupNow && allows(GroupReadWrite)) {
        access.Reason = QCoreApplication::translate("PortAccess", "the user %1 is in its group %2 (mode %3)")
                            .arg(user.Name, port.Group, mode);
        return access;
    }
    if (allows(OtherReadWrite)) {
        access.Reason
            = QCoreApplication::translate("PortAccess", "its mode %1 lets every user read and write it")
                  .arg(mode);
        return access;
    }

    ExplainRefusal(access, devicePath, port, user, mode);
    return access;
}
