/********************************************************************************
** Form generated from reading UI file 'database.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_DATABASE_H
#define UI_DATABASE_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvDialog>
#include <VelaWidgets/ZvHeaderView>
#include <VelaWidgets/ZvTableView>

VELA_BEGIN_NAMESPACE

class Ui_Records
{
public:
    ZvSqlDatabase salesConnection;
    ZvTableView *defaults;
    ZvTableView *orders;

    void setupUi(ZvDialog *Records)
    {
        salesConnection = ZvSqlDatabase::database("sales");
        if (Records->objectName().isEmpty())
            Records->setObjectName(ZvString::fromUtf8("Records"));
        defaults = new ZvTableView(Records);
        defaults->setObjectName(ZvString::fromUtf8("defaults"));
        orders = new ZvTableView(Records);
        orders->setObjectName(ZvString::fromUtf8("orders"));

        retranslateUi(Records);
    } // setupUi

    void retranslateUi(ZvDialog *Records)
    {
        (void)Records;
    } // retranslateUi

};

namespace Ui {
    class Records: public Ui_Records {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_DATABASE_H
