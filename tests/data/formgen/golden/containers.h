/********************************************************************************
** Form generated from reading UI file 'containers.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_CONTAINERS_H
#define UI_CONTAINERS_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvDockWidget>
#include <VelaWidgets/ZvFormLayout>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvLineEdit>
#include <VelaWidgets/ZvTextBrowser>
#include <VelaWidgets/ZvVBoxLayout>
#include <VelaWidgets/ZvWidget>
#include <VelaWidgets/ZvWizard>
#include <VelaWidgets/ZvWizardPage>
#include "panelstack.h"

VELA_BEGIN_NAMESPACE

class Ui_SetupWizard
{
public:
    ZvWizardPage *introPage;
    ZvWizardPage *panelsPage;
    ZvVBoxLayout *panelsLayout;
    PanelStack *panels;
    ZvWidget *generalPanel;
    ZvFormLayout *generalLayout;
    ZvLabel *nameLabel;
    ZvLineEdit *nameEdit;
    ZvWidget *extraPanel;
    ZvDockWidget *helpDock;
    ZvTextBrowser *helpText;
    ZvWizardPage *finishPage;

    void setupUi(ZvWizard *SetupWizard)
    {
        if (SetupWizard->objectName().isEmpty())
            SetupWizard->setObjectName(ZvString::fromUtf8("SetupWizard"));
        introPage = new ZvWizardPage();
        introPage->setObjectName(ZvString::fromUtf8("introPage"));
        SetupWizard->setPage(2, introPage);
        panelsPage = new ZvWizardPage();
        panelsPage->setObjectName(ZvString::fromUtf8("panelsPage"));
        panelsLayout = new ZvVBoxLayout(panelsPage);
        panelsLayout->setObjectName(ZvString::fromUtf8("panelsLayout"));
        panels = new PanelStack(panelsPage);
        panels->setObjectName(ZvString::fromUtf8("panels"));
        generalPanel = new ZvWidget();
        generalPanel->setObjectName(ZvString::fromUtf8("generalPanel"));
        generalLayout = new ZvFormLayout(generalPanel);
        generalLayout->setObjectName(ZvString::fromUtf8("generalLayout"));
        nameLabel = new ZvLabel(generalPanel);
        nameLabel->setObjectName(ZvString::fromUtf8("nameLabel"));

        generalLayout->setWidget(0, ZvFormLayout::LabelRole, nameLabel);

        nameEdit = new ZvLineEdit(generalPanel);
        nameEdit->setObjectName(ZvString::fromUtf8("nameEdit"));

        generalLayout->setWidget(0, ZvFormLayout::FieldRole, nameEdit);

        panels->addPanel(generalPanel);
        extraPanel = new ZvWidget();
        extraPanel->setObjectName(ZvString::fromUtf8("extraPanel"));
        panels->addPanel(extraPanel);

        panelsLayout->addWidget(panels);

        helpDock = new ZvDockWidget(panelsPage);
        helpDock->setObjectName(ZvString::fromUtf8("helpDock"));
        helpText = new ZvTextBrowser();
        helpText->setObjectName(ZvString::fromUtf8("helpText"));
        helpDock->setWidget(helpText);

        panelsLayout->addWidget(helpDock);

        SetupWizard->addPage(panelsPage);
        finishPage = new ZvWizardPage();
        finishPage->setObjectName(ZvString::fromUtf8("finishPage"));
        SetupWizard->addPage(finishPage);

        retranslateUi(SetupWizard);

        ZvMetaObject::connectSlotsByName(SetupWizard);
    } // setupUi

    void retranslateUi(ZvWizard *SetupWizard)
    {
        SetupWizard->setWindowTitle(ZvCoreApplication::translate("SetupWizard", "Setup", nullptr));
        introPage->setTitle(ZvCoreApplication::translate("SetupWizard", "Welcome", nullptr));
        panelsPage->setTitle(ZvCoreApplication::translate("SetupWizard", "Panels", nullptr));
        nameLabel->setText(ZvCoreApplication::translate("SetupWizard", "Name", nullptr));
        finishPage->setTitle(ZvCoreApplication::translate("SetupWizard", "Done", nullptr));
    } // retranslateUi

};

namespace Ui {
    class SetupWizard: public Ui_SetupWizard {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_CONTAINERS_H
