#pragma once

#include <QDialog>

// The logged-in user's name, account level and how much of the monthly
// upload allowance is used, from what the last login left. It asks the
// service for nothing.
class WAccountInfo : public QDialog
{
    Q_OBJECT
public:
    explicit WAccountInfo(QWidget *parent = nullptr);

    // 100 times used over allowance, the fraction cut off; 0 without an
    // allowance.
    static int percentUsed(qint64 used, int allowance);

public slots:
    void onUpgrade();
};
