/********************************************************************************
** Form generated from reading UI file 'form.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_FORM_H
#define UI_FORM_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvWidget>

VELA_BEGIN_NAMESPACE

class Ui_Form
{
public:

    void setupUi(ZvWidget *Form)
    {
        if (Form->objectName().isEmpty())
            Form->setObjectName(ZvString::fromUtf8("Form"));

        retranslateUi(Form);

        ZvMetaObject::connectSlotsByName(Form);
    } // setupUi

    void retranslateUi(ZvWidget *Form)
    {
        (void)Form;
    } // retranslateUi

};

namespace Ui {
    class Form: public Ui_Form {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_FORM_H
