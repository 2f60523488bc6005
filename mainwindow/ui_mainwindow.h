#pragma once

#include <QCoreApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

// The main window's form: a layout with an empty menu bar over a plain
// central widget.
class Ui_MainWindow
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QMenuBar *menuBar = nullptr;
    QWidget *centralWidget = nullptr;

    void setupUi(QWidget *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        window->resize(800, 600);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(window->sizePolicy().hasHeightForWidth());
        window->setSizePolicy(policy);
        window->setBaseSize(QSize(600, 450));
        verticalLayout = new QVBoxLayout(window);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(4, 4, 4, 4);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        menuBar = new QMenuBar(window);
        menuBar->setObjectName(QStringLiteral("menuBar"));
        verticalLayout->addWidget(menuBar);
        centralWidget = new QWidget(window);
        centralWidget->setObjectName(QStringLiteral("centralWidget"));
        verticalLayout->addWidget(centralWidget);
        window->setWindowTitle(QCoreApplication::translate("MainWindow", "Brovix"));
        QMetaObject::connectSlotsByName(window);
    }
};
