/********************************************************************************
** Form generated from reading UI file 'dialog.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_DIALOG_H
#define UI_DIALOG_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvAction>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvButtonGroup>
#include <VelaWidgets/ZvDialog>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvPushButton>
#include <VelaWidgets/ZvSpacerItem>
#include <VelaWidgets/ZvVBoxLayout>

VELA_BEGIN_NAMESPACE

class Ui_Dialog
{
public:
    ZvAction *actionQuit;
    ZvVBoxLayout *verticalLayout;
    ZvLabel *label;
    ZvSpacerItem *verticalSpacer;
    ZvPushButton *okButton;
    ZvButtonGroup *choices;

    void setupUi(ZvDialog *Dialog)
    {
        if (Dialog->objectName().isEmpty())
            Dialog->setObjectName(ZvString::fromUtf8("Dialog"));
        actionQuit = new ZvAction(Dialog);
        actionQuit->setObjectName(ZvString::fromUtf8("actionQuit"));
        verticalLayout = new ZvVBoxLayout(Dialog);
        verticalLayout->setObjectName(ZvString::fromUtf8("verticalLayout"));
        label = new ZvLabel(Dialog);
        label->setObjectName(ZvString::fromUtf8("label"));

        verticalLayout->addWidget(label);

        verticalSpacer = new ZvSpacerItem(0, 0, ZvSizePolicy::Expanding, ZvSizePolicy::Minimum);

        verticalLayout->addItem(verticalSpacer);

        okButton = new ZvPushButton(Dialog);
        okButton->setObjectName(ZvString::fromUtf8("okButton"));

        verticalLayout->addWidget(okButton);


        retranslateUi(Dialog);

        ZvMetaObject::connectSlotsByName(Dialog);
    } // setupUi

    void retranslateUi(ZvDialog *Dialog)
    {
        (void)Dialog;
    } // retranslateUi

};

namespace Ui {
    class Dialog: public Ui_Dialog {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_DIALOG_H
