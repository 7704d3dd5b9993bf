/********************************************************************************
** Form generated from reading UI file 'customwidgets.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_CUSTOMWIDGETS_H
#define UI_CUSTOMWIDGETS_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvHeaderView>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvLayout>
#include <VelaWidgets/ZvMainWindow>
#include <colourwell.h>
#include <VelaWidgets/ZvFrame>
#include "VelaExtras/toolpanel.h"
#include "extra.h"
#include "widgets/fancy.h"

VELA_BEGIN_NAMESPACE

class Ui_Custom
{
public:
    ColourWell *well;
    FancyView *fancy;
    Plain *plain;
    ZvLabel *relabel;
    ToolPanel *panel;

    void setupUi(ZvMainWindow *Custom)
    {
        if (Custom->objectName().isEmpty())
            Custom->setObjectName(ZvString::fromUtf8("Custom"));
        well = new ColourWell(Custom);
        well->setObjectName(ZvString::fromUtf8("well"));
        Custom->setCentralWidget(well);
        fancy = new FancyView(Custom);
        fancy->setObjectName(ZvString::fromUtf8("fancy"));
        Custom->setCentralWidget(fancy);
        plain = new Plain(Custom);
        plain->setObjectName(ZvString::fromUtf8("plain"));
        Custom->setCentralWidget(plain);
        relabel = new ZvLabel(Custom);
        relabel->setObjectName(ZvString::fromUtf8("relabel"));
        Custom->setCentralWidget(relabel);
        panel = new ToolPanel(Custom);
        panel->setObjectName(ZvString::fromUtf8("panel"));
        Custom->setCentralWidget(panel);

        retranslateUi(Custom);

        ZvMetaObject::connectSlotsByName(Custom);
    } // setupUi

    void retranslateUi(ZvMainWindow *Custom)
    {
        (void)Custom;
    } // retranslateUi

};

namespace Ui {
    class Custom: public Ui_Custom {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_CUSTOMWIDGETS_H
