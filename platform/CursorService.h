// The mouse cursor as the application uses it: the wait cursor for the length of an operation and
// the pointer's screen position, behind one service so that tests can script both.
#pragma once

#include <QPoint>

class CursorService {
public:
    virtual ~CursorService() = default;
    // Shows the wait cursor; calls nest, and the cursor returns after the last EndWait.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
    // The pointer's position in global screen pixels.
    virtual QPoint Position() const = 0;
};

// The wait cursor for the lifetime of the guard, restored on every path out of the scope.
class WaitCursor {
public:
    explicit WaitCursor(CursorService& cursor) : cursor_(cursor) { cursor_.BeginWait(); }
    ~WaitCursor() { cursor_.EndWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CursorService& cursor_;
};

// The wait cursor as Qt's application-wide override cursor; the position from QCursor.
class QtCursorService : public CursorService {
public:
    void BeginWait() override;
    void EndWait() override;
    QPoint Position() const override;
};
