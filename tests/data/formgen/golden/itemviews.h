/********************************************************************************
** Form generated from reading UI file 'itemviews.ui'
**
** Created by: Vela User Interface Compiler version 5.15.8
**
** WARNING! All changes made in this file will be lost when recompiling UI file!
********************************************************************************/

#ifndef UI_ITEMVIEWS_H
#define UI_ITEMVIEWS_H

#include <VelaCore/ZvVariant>
#include <VelaWidgets/ZvApplication>
#include <VelaWidgets/ZvHBoxLayout>
#include <VelaWidgets/ZvHeaderView>
#include <VelaWidgets/ZvListWidget>
#include <VelaWidgets/ZvTableWidget>
#include <VelaWidgets/ZvTreeWidget>
#include <VelaWidgets/ZvWidget>

// Builds a widget that shows a list, a tree and a table side by side and fills them with starting
// items. setupUi creates the views and items with their fixed texts, then calls retranslateUi for
// the translated ones. The item pointers are local to setupUi, so retranslateUi finds the items
// again by position, and adding or removing items in one method means checking the indexes in the
// other. retranslateUi can be repeated after a language change but must not run before setupUi,
// which gives the member pointers their first values.
VELA_BEGIN_NAMESPACE

class Ui_Catalogue
{
public:
    // The four pointers are unset until setupUi runs. The class has no destructor and deletes
    // nothing; the three views are created with the passed widget as parent.
    ZvHBoxLayout *layout;
    ZvListWidget *shelfList;
    ZvTreeWidget *shelfTree;
    ZvTableWidget *loanTable;

    // Views and items are created first, then the translated texts are set, and the connection by
    // name comes last. A second call on the same object would build a new set of views and
    // overwrite the pointers to the first.
    void setupUi(ZvWidget *Catalogue)
    {
        // A name the caller has already given the widget is kept.
        if (Catalogue->objectName().isEmpty())
            Catalogue->setObjectName(ZvString::fromUtf8("Catalogue"));
        layout = new ZvHBoxLayout(Catalogue);
        layout->setObjectName(ZvString::fromUtf8("layout"));
        shelfList = new ZvListWidget(Catalogue);
        ZvIcon icon;
        icon.addFile(ZvString::fromUtf8("icons/book.png"), ZvSize(), ZvIcon::Normal, ZvIcon::Off);
        ZvListWidgetItem *__zvlistwidgetitem = new ZvListWidgetItem(shelfList);
        __zvlistwidgetitem->setCheckState(Vela::Checked);
        __zvlistwidgetitem->setIcon(icon);
        __zvlistwidgetitem->setFlags(Vela::ItemIsSelectable|Vela::ItemIsUserCheckable|Vela::ItemIsEnabled);
        ZvListWidgetItem *__zvlistwidgetitem1 = new ZvListWidgetItem(shelfList);
        __zvlistwidgetitem1->setText(ZvString::fromUtf8("ISBN"));
#if VELA_CONFIG(tooltip)
        // The row is created in both branches, and the pointer is needed just for the tooltip call
        // below. Without the #else branch the list would hold four items when tooltips are off,
        // and item(4) in retranslateUi would be past the end.
        ZvListWidgetItem *__zvlistwidgetitem2 = new ZvListWidgetItem(shelfList);
#else
        new ZvListWidgetItem(shelfList);
#endif
#if VELA_CONFIG(tooltip)
        __zvlistwidgetitem2->setToolTip(ZvString::fromUtf8("reserved"));
#endif // VELA_CONFIG(tooltip)
        // This blank row counts toward the positions too: the list ends up with five items, 0 to
        // 4.
        new ZvListWidgetItem(shelfList);
        ZvBrush brush(ZvColor(128, 0, 0, 255));
        brush.setStyle(Vela::SolidPattern);
        ZvFont font;
        font.setItalic(true);
        ZvListWidgetItem *__zvlistwidgetitem3 = new ZvListWidgetItem(shelfList);
        __zvlistwidgetitem3->setTextAlignment(Vela::AlignLeading|Vela::AlignVCenter);
        __zvlistwidgetitem3->setFont(font);
        __zvlistwidgetitem3->setBackground(ZvColor(250, 250, 210));
        __zvlistwidgetitem3->setForeground(brush);
        shelfList->setObjectName(ZvString::fromUtf8("shelfList"));
        shelfList->setSortingEnabled(true);

        layout->addWidget(shelfList);

        shelfTree = new ZvTreeWidget(Catalogue);
        shelfTree->headerItem()->setText(1, ZvString());
        ZvTreeWidgetItem *__zvtreewidgetitem = new ZvTreeWidgetItem();
        // Columns count from 0, so this labels the third one. retranslateUi fills column 0, and
        // column 1 stays without text.
        __zvtreewidgetitem->setText(2, ZvString::fromUtf8("Year"));
        shelfTree->setHeaderItem(__zvtreewidgetitem);
        // The constructor argument decides the nesting: the tree makes a top-level item, an item
        // makes a child. The result is two top-level items; the first has three children, and the
        // first of those holds "Kidnapped".
        ZvTreeWidgetItem *__zvtreewidgetitem1 = new ZvTreeWidgetItem(shelfTree);
        ZvTreeWidgetItem *__zvtreewidgetitem2 = new ZvTreeWidgetItem(__zvtreewidgetitem1);
        ZvTreeWidgetItem *__zvtreewidgetitem3 = new ZvTreeWidgetItem(__zvtreewidgetitem2);
        __zvtreewidgetitem3->setFlags(Vela::ItemIsSelectable|Vela::ItemIsEnabled);
        __zvtreewidgetitem3->setText(2, ZvString::fromUtf8("1886"));
        __zvtreewidgetitem3->setText(0, ZvString::fromUtf8("Kidnapped"));
        // Nothing more is set on this blank child, so no pointer is kept. It still takes child
        // position 1, ahead of "Westerns" at 2.
        new ZvTreeWidgetItem(__zvtreewidgetitem1);
        ZvTreeWidgetItem *__zvtreewidgetitem4 = new ZvTreeWidgetItem(__zvtreewidgetitem1);
        __zvtreewidgetitem4->setText(0, ZvString::fromUtf8("Westerns"));
        ZvTreeWidgetItem *__zvtreewidgetitem5 = new ZvTreeWidgetItem(shelfTree);
        __zvtreewidgetitem5->setCheckState(0, Vela::Unchecked);
        shelfTree->setObjectName(ZvString::fromUtf8("shelfTree"));
        shelfTree->setSortingEnabled(true);

        layout->addWidget(shelfTree);

        loanTable = new ZvTableWidget(Catalogue);
        // The count is raised to 3 if it is lower and left alone if it is higher. Header position
        // 2 needs columns 0 to 2 to exist.
        if (loanTable->columnCount() < 3)
            loanTable->setColumnCount(3);
        ZvTableWidgetItem *__zvtablewidgetitem = new ZvTableWidgetItem();
        // Column 1 gets no header item, so code that reads horizontalHeaderItem(1) can't count on
        // finding one.
        loanTable->setHorizontalHeaderItem(0, __zvtablewidgetitem);
        ZvTableWidgetItem *__zvtablewidgetitem1 = new ZvTableWidgetItem();
        __zvtablewidgetitem1->setText(ZvString::fromUtf8("Due"));
        __zvtablewidgetitem1->setTextAlignment(Vela::AlignCenter);
        loanTable->setHorizontalHeaderItem(2, __zvtablewidgetitem1);
        // Rows 0 and 1 must exist before header items and cells are placed in them.
        if (loanTable->rowCount() < 2)
            loanTable->setRowCount(2);
        ZvTableWidgetItem *__zvtablewidgetitem2 = new ZvTableWidgetItem();
        loanTable->setVerticalHeaderItem(0, __zvtablewidgetitem2);
        ZvTableWidgetItem *__zvtablewidgetitem3 = new ZvTableWidgetItem();
        loanTable->setVerticalHeaderItem(1, __zvtablewidgetitem3);
        ZvTableWidgetItem *__zvtablewidgetitem4 = new ZvTableWidgetItem();
        // Cells are addressed by row, then column. Three of the six cells in the 2 by 3 grid get
        // an item: (0, 0), (0, 2) and (1, 1).
        loanTable->setItem(0, 0, __zvtablewidgetitem4);
        ZvTableWidgetItem *__zvtablewidgetitem5 = new ZvTableWidgetItem();
        __zvtablewidgetitem5->setText(ZvString::fromUtf8("2026-01-10"));
        // With this flag alone the cell is enabled but can be neither selected nor edited.
        __zvtablewidgetitem5->setFlags(Vela::ItemIsEnabled);
        loanTable->setItem(0, 2, __zvtablewidgetitem5);
        ZvTableWidgetItem *__zvtablewidgetitem6 = new ZvTableWidgetItem();
        __zvtablewidgetitem6->setCheckState(Vela::PartiallyChecked);
        loanTable->setItem(1, 1, __zvtablewidgetitem6);
        loanTable->setObjectName(ZvString::fromUtf8("loanTable"));

        layout->addWidget(loanTable);


        // The items must exist by now, because this call looks them up by position and uses the
        // results at once.
        retranslateUi(Catalogue);

        // Matching relies on object names, so this comes after the setObjectName calls.
        ZvMetaObject::connectSlotsByName(Catalogue);
    } // setupUi

    // Sets just the translatable texts. Fixed ones such as "ISBN", "Due" and "1886" are written
    // once in setupUi and don't change with the language.
    void retranslateUi(ZvWidget *Catalogue)
    {

        // With sorting on, a changed text could move its row between two item() lookups, and the
        // next index would then reach a different item. The old setting is saved so that it can be
        // restored afterwards.
        const bool __sortingEnabled = shelfList->isSortingEnabled();
        shelfList->setSortingEnabled(false);
        ZvListWidgetItem *___zvlistwidgetitem = shelfList->item(0);
        ___zvlistwidgetitem->setText(ZvCoreApplication::translate("Catalogue", "Novels", nullptr));
#if VELA_CONFIG(tooltip)
        ZvListWidgetItem *___zvlistwidgetitem1 = shelfList->item(1);
#endif
#if VELA_CONFIG(tooltip)
        ___zvlistwidgetitem1->setToolTip(ZvCoreApplication::translate("Catalogue", "Numbers only", nullptr));
#endif // VELA_CONFIG(tooltip)
        ZvListWidgetItem *___zvlistwidgetitem2 = shelfList->item(4);
        ___zvlistwidgetitem2->setText(ZvCoreApplication::translate("Catalogue", "Poetry", nullptr));
        shelfList->setSortingEnabled(__sortingEnabled);

        ZvTreeWidgetItem *___zvtreewidgetitem = shelfTree->headerItem();
        ___zvtreewidgetitem->setText(0, ZvCoreApplication::translate("Catalogue", "Title", nullptr));
#if VELA_CONFIG(tooltip)
        ___zvtreewidgetitem->setToolTip(2, ZvCoreApplication::translate("Catalogue", "Year of print", nullptr));
#endif // VELA_CONFIG(tooltip)

        // The same guard for the tree: a new text could otherwise reorder the top-level items
        // between topLevelItem(0) and topLevelItem(1).
        const bool __sortingEnabled1 = shelfTree->isSortingEnabled();
        shelfTree->setSortingEnabled(false);
        ZvTreeWidgetItem *___zvtreewidgetitem1 = shelfTree->topLevelItem(0);
        ___zvtreewidgetitem1->setText(1, ZvCoreApplication::translate("Catalogue", "shelf A", nullptr));
        ___zvtreewidgetitem1->setText(0, ZvCoreApplication::translate("Catalogue", "Fiction", nullptr));
#if VELA_CONFIG(statustip)
        ___zvtreewidgetitem1->setStatusTip(1, ZvCoreApplication::translate("Catalogue", "The A shelves", nullptr));
#endif // VELA_CONFIG(statustip)
        ZvTreeWidgetItem *___zvtreewidgetitem2 = ___zvtreewidgetitem1->child(0);
        ___zvtreewidgetitem2->setText(0, ZvCoreApplication::translate("Catalogue", "Adventure", nullptr));
        ZvTreeWidgetItem *___zvtreewidgetitem3 = shelfTree->topLevelItem(1);
        ___zvtreewidgetitem3->setText(0, ZvCoreApplication::translate("Catalogue", "Reference", nullptr));
        shelfTree->setSortingEnabled(__sortingEnabled1);

        ZvTableWidgetItem *___zvtablewidgetitem = loanTable->horizontalHeaderItem(0);
        ___zvtablewidgetitem->setText(ZvCoreApplication::translate("Catalogue", "Reader", nullptr));
        ZvTableWidgetItem *___zvtablewidgetitem1 = loanTable->verticalHeaderItem(0);
        ___zvtablewidgetitem1->setText(ZvCoreApplication::translate("Catalogue", "First", nullptr));
        ZvTableWidgetItem *___zvtablewidgetitem2 = loanTable->verticalHeaderItem(1);
        ___zvtablewidgetitem2->setText(ZvCoreApplication::translate("Catalogue", "Second", nullptr));

        // setupUi doesn't turn sorting on for the table, so saving and restoring the flag
        // preserves whatever the caller has chosen since.
        const bool __sortingEnabled2 = loanTable->isSortingEnabled();
        loanTable->setSortingEnabled(false);
        ZvTableWidgetItem *___zvtablewidgetitem3 = loanTable->item(0, 0);
        ___zvtablewidgetitem3->setText(ZvCoreApplication::translate("Catalogue", "Ann", nullptr));
#if VELA_CONFIG(tooltip)
        ___zvtablewidgetitem3->setToolTip(ZvCoreApplication::translate("Catalogue", "Member since 1999", nullptr));
#endif // VELA_CONFIG(tooltip)
        loanTable->setSortingEnabled(__sortingEnabled2);

        (void)Catalogue;
    } // retranslateUi

};

namespace Ui {
    // Empty subclass that lets callers write Ui::Catalogue; it adds no members of its own.
    class Catalogue: public Ui_Catalogue {};
} // namespace Ui

VELA_END_NAMESPACE

#endif // UI_ITEMVIEWS_H
