#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

// The one way out of the program for an exception that no step handles (a
// step ends only on its own silent abort): std::bad_alloc, a bug. Each
// program names how it tells the operator (an error box, a line on standard
// error) and how it ends; the devices are released first.

// The program's exit status after such an exception.
constexpr int UnhandledFailureStatus = 1;

struct TUnhandledFailureHandling {
    // Tells the operator, in the program's words; called on the main thread,
    // once, with the exception's own text (UnhandledFailureText).
    std::function<void(const QString& what)> Report;
    // Ends the program (the programs: its event loops, with the status above).
    std::function<void()> End;
};

// Set once by the program before anything runs.
void HandleUnhandledFailuresWith(TUnhandledFailureHandling handling);

// An exception's own text: what() of a standard exception, or "unknown exception".
QString UnhandledFailureText(const std::exception_ptr& failure);

// The program's handler: on the main thread it reports the first exception,
// stops every device run still going and waits until each has released its
// device, then ends the program. On a device's thread it keeps the exception
// for the run, which hands it to the main thread when the device's job ends;
// on any other thread it hands it to the main thread at once.
void HandleUnhandledFailure(const std::exception_ptr& failure);
// True once the main thread handled an exception: the program's status is then
// UnhandledFailureStatus, whatever the command would have returned.
bool UnhandledFailureSeen();

// Runs the program's body under the handler; its status, or
// UnhandledFailureStatus once an exception was handled.
int RunUnderHandler(const std::function<int()>& body);
// An event's delivery under the handler, for the application's notify():
// false when the handler took an exception.
bool DeliverUnderHandler(const std::function<bool()>& deliver);
// A device's job under the handler, on the device's thread: the exception
// that left it, or one a slot of this thread threw meanwhile; null when none.
std::exception_ptr RunDeviceJob(const std::function<void()>& job);

// The application of a program: every event it delivers, on any thread, is
// delivered under the handler.
template <class TApplication> class TGuardedApplication : public TApplication {
public:
    TGuardedApplication(int& argc, char** argv)
        : TApplication(argc, argv)
    {
    }
    bool notify(QObject* receiver, QEvent* event) override
    {
        return DeliverUnderHandler([&] { return TApplication::notify(receiver, event); });
    }
};
