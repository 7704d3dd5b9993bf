/********************************************************************************
** Form generated from reading UI file 'translation.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_TRANSLATION_H
#define UI_TRANSLATION_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvComboBox>
#include <VelaWidgets/ZvDialog>
#include <VelaWidgets/ZvLabel>
#include <VelaWidgets/ZvListWidget>
#include <VelaWidgets/ZvVBoxLayout>

// Builds the Greeting dialog in code: setupUi creates a label, a combo box and a list, stacks them
// in a vertical layout and ends by calling retranslateUi. Texts passed through fromUtf8 are set
// once in setupUi, while those passed through translate can be set again by calling retranslateUi
// later. retranslateUi works on the member pointers and item positions that setupUi leaves behind,
// so setupUi must run first.
VELA_BEGIN_NAMESPACE

class Ui_Greeting
{
public:
    ZvVBoxLayout *layout;
    ZvLabel *helloLabel;
    ZvComboBox *moodCombo;
    ZvListWidget *phrases;

    void setupUi(ZvDialog *Greeting)
    {
        if (Greeting->objectName().isEmpty())
            Greeting->setObjectName(ZvString::fromUtf8("Greeting"));
        layout = new ZvVBoxLayout(Greeting);
        layout->setObjectName(ZvString::fromUtf8("layout"));
        helloLabel = new ZvLabel(Greeting);
        helloLabel->setObjectName(ZvString::fromUtf8("helloLabel"));
#if VELA_CONFIG(accessibility)
        helloLabel->setAccessibleName(ZvString::fromUtf8("hello"));
#endif // VELA_CONFIG(accessibility)

        layout->addWidget(helloLabel);

        moodCombo = new ZvComboBox(Greeting);
        // The empty entry reserves index 0, where retranslateUi puts "Good"; the "--" at index 1
        // stays untranslated.
        moodCombo->addItem(ZvString());
        moodCombo->addItem(ZvString::fromUtf8("--"));
        moodCombo->setObjectName(ZvString::fromUtf8("moodCombo"));

        layout->addWidget(moodCombo);

        phrases = new ZvListWidget(Greeting);
        // Constructing the item with the list as parent places it at row 0, so no pointer is kept
        // and retranslateUi fetches it by row.
        new ZvListWidgetItem(phrases);
        phrases->setObjectName(ZvString::fromUtf8("phrases"));
#if VELA_CONFIG(tooltip)
        phrases->setToolTip(ZvString::fromUtf8("phrases"));
#endif // VELA_CONFIG(tooltip)

        layout->addWidget(phrases);


        retranslateUi(Greeting);

        // Matching works on object names, so this comes after the names have been set.
        ZvMetaObject::connectSlotsByName(Greeting);
    } // setupUi

    void retranslateUi(ZvDialog *Greeting)
    {
        Greeting->setWindowTitle(ZvCoreApplication::translate("Greeting", "Greeting", "title bar"));
        helloLabel->setText(ZvCoreApplication::translate("Greeting", "Hello", "shown first"));
#if VELA_CONFIG(tooltip)
        helloLabel->setToolTip(ZvCoreApplication::translate("Greeting", "Says hello", nullptr));
#endif // VELA_CONFIG(tooltip)
        moodCombo->setItemText(0, ZvCoreApplication::translate("Greeting", "Good", nullptr));


        const bool __sortingEnabled = phrases->isSortingEnabled();
        // With sorting on, a new text could move an item to another row while rows are being used
        // as keys, so sorting is off until the texts are in.
        phrases->setSortingEnabled(false);
        ZvListWidgetItem *___zvlistwidgetitem = phrases->item(0);
        ___zvlistwidgetitem->setText(ZvCoreApplication::translate("Greeting", "Hi", "casual"));
        phrases->setSortingEnabled(__sortingEnabled);

    } // retranslateUi

};

namespace Ui {
    class Greeting: public Ui_Greeting {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_TRANSLATION_H
