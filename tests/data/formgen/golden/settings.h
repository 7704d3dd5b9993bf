/********************************************************************************
** Form generated from reading UI file 'settings.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_SETTINGS_H
#define UI_SETTINGS_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvButtonGroup>
#include <VelaWidgets/ZvCheckBox>
#include <VelaWidgets/ZvComboBox>
#include <VelaWidgets/ZvDialog>
#include <VelaWidgets/ZvDoubleSpinBox>
#include <VelaWidgets/ZvFormLayout>
#include <VelaWidgets/ZvFrame>
#include <VelaWidgets/ZvGridLayout>
#include <VelaWidgets/ZvHBoxLayout>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvLineEdit>
#include <VelaWidgets/ZvPushButton>
#include <VelaWidgets/ZvRadioButton>
#include <VelaWidgets/ZvSpacerItem>
#include <VelaWidgets/ZvSpinBox>
#include <VelaWidgets/ZvVBoxLayout>
#include <VelaWidgets/ZvWidget>

// Builds a settings dialog as one vertical layout: a grid of input fields, a form of choices, a
// stretching gap and a button row. setupUi creates the widgets, nests the layouts and calls
// retranslateUi for the translatable texts, then selects the combo entry and the default button.
// The combo box is split between the two methods: setupUi adds its entries, two of them blank, and
// retranslateUi fills the blanks by index. The member pointers are unset until setupUi has run, so
// it must come first.
VELA_BEGIN_NAMESPACE

class Ui_SettingsDialog
{
public:
    ZvVBoxLayout *mainLayout;
    ZvGridLayout *gridLayout;
    ZvLabel *nameLabel;
    ZvLineEdit *nameEdit;
    ZvSpinBox *ageSpin;
    ZvDoubleSpinBox *ratioSpin;
    ZvFormLayout *formLayout;
    ZvCheckBox *enabledCheck;
    ZvComboBox *modeCombo;
    ZvFrame *line;
    ZvRadioButton *otherRadio;
    ZvSpacerItem *verticalSpacer;
    ZvWidget *buttonHolder;
    ZvHBoxLayout *buttonLayout;
    ZvSpacerItem *horizontalSpacer;
    ZvPushButton *okButton;
    ZvButtonGroup *choices;

    void setupUi(ZvDialog *SettingsDialog)
    {
        if (SettingsDialog->objectName().isEmpty())
            SettingsDialog->setObjectName(ZvString::fromUtf8("SettingsDialog"));
        SettingsDialog->resize(400, 300);
        SettingsDialog->setModal(true);
        mainLayout = new ZvVBoxLayout(SettingsDialog);
        mainLayout->setSpacing(4);
        mainLayout->setContentsMargins(9, 9, 9, 9);
        mainLayout->setObjectName(ZvString::fromUtf8("mainLayout"));
        // Created without a parent; addLayout below makes it part of mainLayout. The widgets
        // placed in it still take the dialog as parent, because a layout is not a widget.
        gridLayout = new ZvGridLayout();
        gridLayout->setSpacing(6);
        gridLayout->setObjectName(ZvString::fromUtf8("gridLayout"));
        nameLabel = new ZvLabel(SettingsDialog);
        nameLabel->setObjectName(ZvString::fromUtf8("nameLabel"));

        gridLayout->addWidget(nameLabel, 0, 0, 1, 1);

        nameEdit = new ZvLineEdit(SettingsDialog);
        nameEdit->setObjectName(ZvString::fromUtf8("nameEdit"));
        nameEdit->setMaxLength(64);
        nameEdit->setEchoMode(ZvLineEdit::Normal);
        nameEdit->setAlignment(Vela::AlignLeading|Vela::AlignVCenter);

        // Row 0, column 1, one row high and two columns wide, so the edit is given columns 1 and
        // 2. The alignment keeps it at the top left of that area instead of stretching it to fill.
        gridLayout->addWidget(nameEdit, 0, 1, 1, 2, Vela::AlignLeft|Vela::AlignTop);

        ageSpin = new ZvSpinBox(SettingsDialog);
        ageSpin->setObjectName(ZvString::fromUtf8("ageSpin"));
        ageSpin->setMinimum(-5);
#if VELA_CONFIG(statustip)
        ageSpin->setStatusTip(ZvString::fromUtf8("age in years"));
#endif // VELA_CONFIG(statustip)
        ageSpin->setContentsMargins(5, -1, -1, -1);

        gridLayout->addWidget(ageSpin, 1, 0, 1, 1);

        ratioSpin = new ZvDoubleSpinBox(SettingsDialog);
        ratioSpin->setObjectName(ZvString::fromUtf8("ratioSpin"));
        ratioSpin->setValue(1.500000000000000);
        // One step up from the starting 1.5 gives 2.0.
        ratioSpin->setSingleStep(0.50000000);

        gridLayout->addWidget(ratioSpin, 1, 1, 1, 1);

        // Row 1, with the two spin boxes, takes the spare height of the grid, since row 0 has no
        // stretch set.
        gridLayout->setRowStretch(1, 1);
        gridLayout->setColumnMinimumWidth(0, 80);

        mainLayout->addLayout(gridLayout);

        formLayout = new ZvFormLayout();
        formLayout->setSpacing(6);
        formLayout->setObjectName(ZvString::fromUtf8("formLayout"));
        enabledCheck = new ZvCheckBox(SettingsDialog);
        // The group shows nothing itself; it ties enabledCheck and otherRadio together. Being
        // exclusive, it unchecks one when the other is checked, although they are different kinds
        // of button in separate rows.
        choices = new ZvButtonGroup(SettingsDialog);
        choices->setObjectName(ZvString::fromUtf8("choices"));
        choices->setExclusive(true);
        choices->addButton(enabledCheck);
        enabledCheck->setObjectName(ZvString::fromUtf8("enabledCheck"));
        enabledCheck->setChecked(false);

        formLayout->setWidget(0, ZvFormLayout::LabelRole, enabledCheck);

        modeCombo = new ZvComboBox(SettingsDialog);
        // The blank entries hold positions 0 and 2, so that "Slow" lands at 1. retranslateUi fills
        // them with "Fast" and "Careful", while "Slow" is fixed text. A new entry placed before
        // the last one means changing the indexes there, and perhaps in setCurrentIndex below.
        modeCombo->addItem(ZvString());
        modeCombo->addItem(ZvString::fromUtf8("Slow"));
        modeCombo->addItem(ZvString());
        modeCombo->setObjectName(ZvString::fromUtf8("modeCombo"));

        formLayout->setWidget(0, ZvFormLayout::FieldRole, modeCombo);

        line = new ZvFrame(SettingsDialog);
        line->setObjectName(ZvString::fromUtf8("line"));
        line->setFrameShape(ZvFrame::HLine);
        line->setFrameShadow(ZvFrame::Sunken);

        formLayout->setWidget(1, ZvFormLayout::SpanningRole, line);

        otherRadio = new ZvRadioButton(SettingsDialog);
        choices->addButton(otherRadio);
        otherRadio->setObjectName(ZvString::fromUtf8("otherRadio"));

        formLayout->setWidget(2, ZvFormLayout::FieldRole, otherRadio);


        mainLayout->addLayout(formLayout);

        // Asks for 20 by 40 but can grow in height, which keeps the button row at the bottom when
        // the dialog is enlarged.
        verticalSpacer = new ZvSpacerItem(20, 40, ZvSizePolicy::Minimum, ZvSizePolicy::Expanding);

        mainLayout->addItem(verticalSpacer);

        buttonHolder = new ZvWidget(SettingsDialog);
        buttonHolder->setObjectName(ZvString::fromUtf8("buttonHolder"));
        buttonLayout = new ZvHBoxLayout(buttonHolder);
        buttonLayout->setSpacing(6);
        buttonLayout->setContentsMargins(11, 11, 11, 11);
        buttonLayout->setObjectName(ZvString::fromUtf8("buttonLayout"));
        // Replaces the margins of 11 set above, so the holder adds no border of its own inside
        // mainLayout.
        buttonLayout->setContentsMargins(0, 0, 0, 0);
        // Zero size and a fixed width mean this spacer does not push the button; AlignRight below
        // moves it to the right.
        horizontalSpacer = new ZvSpacerItem(0, 0, ZvSizePolicy::Fixed, ZvSizePolicy::Minimum);

        buttonLayout->addItem(horizontalSpacer);

        okButton = new ZvPushButton(buttonHolder);
        okButton->setObjectName(ZvString::fromUtf8("okButton"));
        // The property is looked up by name at run time, so the compiler would not catch a
        // misspelt name.
        okButton->setProperty("flat", ZvVariant(false));
        okButton->setProperty("focusPolicy", ZvVariant::fromValue(Vela::StrongFocus));

        buttonLayout->addWidget(okButton, 0, Vela::AlignRight);


        mainLayout->addWidget(buttonHolder);

        // Indexes follow the order of adding: 0 grid, 1 form, 2 spacer, 3 button holder. Grid and
        // spacer are weighted 1 to 2, so 90 spare pixels would split into roughly 30 and 60.
        mainLayout->setStretch(0, 1);
        mainLayout->setStretch(2, 2);
#if VELA_CONFIG(shortcut)
        // Both widgets must exist by now. The text "&Name:" makes N the mnemonic, which moves the
        // focus to nameEdit.
        nameLabel->setBuddy(nameEdit);
#endif // VELA_CONFIG(shortcut)

        retranslateUi(SettingsDialog);

        // Selects "Slow"; the index is valid because entries 0 to 2 were added above.
        modeCombo->setCurrentIndex(1);
        okButton->setDefault(true);


        ZvMetaObject::connectSlotsByName(SettingsDialog);
    } // setupUi

    void retranslateUi(ZvDialog *SettingsDialog)
    {
        // The third argument is a note that tells this use of the text apart from others with the
        // same wording; the other calls pass nullptr.
        SettingsDialog->setWindowTitle(ZvCoreApplication::translate("SettingsDialog", "Settings", "title bar"));
        nameLabel->setText(ZvCoreApplication::translate("SettingsDialog", "&Name:", nullptr));
#if VELA_CONFIG(tooltip)
        nameEdit->setToolTip(ZvCoreApplication::translate("SettingsDialog", "Your \"full\" name", nullptr));
#endif // VELA_CONFIG(tooltip)
        enabledCheck->setText(ZvCoreApplication::translate("SettingsDialog", "Enabled", nullptr));
        modeCombo->setItemText(0, ZvCoreApplication::translate("SettingsDialog", "Fast", nullptr));
        modeCombo->setItemText(2, ZvCoreApplication::translate("SettingsDialog", "Careful", nullptr));

        otherRadio->setText(ZvCoreApplication::translate("SettingsDialog", "Other", nullptr));
        okButton->setText(ZvCoreApplication::translate("SettingsDialog", "OK", nullptr));
#if VELA_CONFIG(shortcut)
        // The key sequence goes through translate() as well, so a translation can assign a
        // different key.
        okButton->setShortcut(ZvCoreApplication::translate("SettingsDialog", "Ctrl+Return", nullptr));
#endif // VELA_CONFIG(shortcut)
    } // retranslateUi

};

namespace Ui {
    // Makes the form available as Ui::SettingsDialog without adding members.
    class SettingsDialog: public Ui_SettingsDialog {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_SETTINGS_H
