/*
Settings page of the application * / with a comment end
*/

/********************************************************************************
** Form generated from reading UI file 'namespaced.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_NAMESPACED_H
#define UI_NAMESPACED_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvCheckBox>
#include <VelaWidgets/ZvFrame>
#include <VelaWidgets/ZvGridLayout>
#include <VelaWidgets/ZvGroupBox>
#include <VelaWidgets/ZvHeaderView>
#include <VelaWidgets/ZvTreeWidget>
#include <VelaWidgets/ZvWidget>

namespace app {
namespace pages {

class MYLIB_EXPORT Ui_Settings
{
public:
    ZvGroupBox *group;
    ZvGridLayout *grid;
    ZvCheckBox *check;
    ZvFrame *line;
    ZvTreeWidget *tree;

    void setupUi(ZvWidget *Settings)
    {
        if (Settings->objectName().isEmpty())
            Settings->setObjectName(ZvString::fromUtf8("Settings"));
        group = new ZvGroupBox(Settings);
        group->setObjectName(ZvString::fromUtf8("group"));
        grid = new ZvGridLayout(group);
        grid->setObjectName(ZvString::fromUtf8("grid"));
        check = new ZvCheckBox(group);
        check->setObjectName(ZvString::fromUtf8("check"));

        grid->addWidget(check, 0, 0, 1, 1);

        line = new ZvFrame(group);
        line->setObjectName(ZvString::fromUtf8("line"));

        grid->addWidget(line, 1, 0, 1, 1);

        tree = new ZvTreeWidget(Settings);
        tree->setObjectName(ZvString::fromUtf8("tree"));

        retranslateUi(Settings);

        ZvMetaObject::connectSlotsByName(Settings);
    } // setupUi

    void retranslateUi(ZvWidget *Settings)
    {
        (void)Settings;
    } // retranslateUi

};

} // namespace pages
} // namespace app

namespace app {
namespace pages {
namespace Ui {
    class MYLIB_EXPORT Settings: public Ui_Settings {};
} // namespace Ui
} // namespace pages
} // namespace app

#endif // UI_NAMESPACED_H
