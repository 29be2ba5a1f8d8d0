#include "app/entry/app_entry.h"

#include <QLabel>
#include <QMainWindow>

namespace tessarin::app {

void runApp(QMainWindow& window)
{
    auto* root = new QLabel(QStringLiteral("Tessarin"), &window);
    root->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(root);
}

}
