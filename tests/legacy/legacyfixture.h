#pragma once

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs the action on the next modal dialog (or pop-up menu) of that type
// once the event loop shows it; gives up after about three seconds.
template <typename T>
class OnNextModal : public QObject
{
public:
    explicit OnNextModal(std::function<void(T*)> action, bool popup = false)
        : m_action(std::move(action)), m_popup(popup)
    {
        poll();
    }
    bool seen() const { return m_seen; }

private:
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            QWidget* w = m_popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
            if (T* t = qobject_cast<T*>(w)) {
                m_seen = true;
                m_action(t);
                return;
            }
            if (++m_tries < 300)
                poll();
        });
    }

    std::function<void(T*)> m_action;
    bool m_popup;
    bool m_seen = false;
    int m_tries = 0;
};

// A folder of the test's own, below the runner's private folder.
inline QString testFolder(const QString& name)
{
    QDir base(qEnvironmentVariable("BROVIX_TEST_TMP", QDir::tempPath()));
    base.mkpath(name);
    return base.filePath(name);
}

// Collects the warnings written while it lives (and still passes them on).
class WarningRecorder
{
public:
    WarningRecorder()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&WarningRecorder::handle);
        s_previous = m_previous;
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            s_warnings << text;
        if (s_previous)
            s_previous(type, context, text);
    }
    QtMessageHandler m_previous = nullptr;
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
};
