# -*- coding: utf-8 -*-

################################################################################
## Form generated from reading UI file 'settings.ui'
##
## Created by: Vela User Interface Compiler version 5.15.8
##
## WARNING! All changes made in this file will be lost when recompiling UI file!
################################################################################

from PyStrand2.VelaCore import *  # type: ignore
from PyStrand2.VelaGui import *  # type: ignore
from PyStrand2.VelaWidgets import *  # type: ignore

class Ui_SettingsDialog(object):
    def setupUi(self, SettingsDialog):
        if not SettingsDialog.objectName():
            SettingsDialog.setObjectName(u"SettingsDialog")
        SettingsDialog.resize(400, 300)
        SettingsDialog.setModal(True)
        self.mainLayout = ZvVBoxLayout(SettingsDialog)
        self.mainLayout.setSpacing(4)
        self.mainLayout.setContentsMargins(9, 9, 9, 9)
        self.mainLayout.setObjectName(u"mainLayout")
        self.gridLayout = ZvGridLayout()
        self.gridLayout.setSpacing(6)
        self.gridLayout.setObjectName(u"gridLayout")
        self.nameLabel = ZvLabel(SettingsDialog)
        self.nameLabel.setObjectName(u"nameLabel")

        self.gridLayout.addWidget(self.nameLabel, 0, 0, 1, 1)

        self.nameEdit = ZvLineEdit(SettingsDialog)
        self.nameEdit.setObjectName(u"nameEdit")
        self.nameEdit.setMaxLength(64)
        self.nameEdit.setEchoMode(ZvLineEdit.Normal)
        self.nameEdit.setAlignment(Vela.AlignLeading|Vela.AlignVCenter)

        self.gridLayout.addWidget(self.nameEdit, 0, 1, 1, 2, Vela.AlignLeft|Vela.AlignTop)

        self.ageSpin = ZvSpinBox(SettingsDialog)
        self.ageSpin.setObjectName(u"ageSpin")
        self.ageSpin.setMinimum(-5)
        self.ageSpin.setStatusTip(u"age in years")
        self.ageSpin.setContentsMargins(5, -1, -1, -1)

        self.gridLayout.addWidget(self.ageSpin, 1, 0, 1, 1)

        self.ratioSpin = ZvDoubleSpinBox(SettingsDialog)
        self.ratioSpin.setObjectName(u"ratioSpin")
        self.ratioSpin.setValue(1.500000000000000)
        self.ratioSpin.setSingleStep(0.50000000)

        self.gridLayout.addWidget(self.ratioSpin, 1, 1, 1, 1)

        self.gridLayout.setRowStretch(1, 1)
        self.gridLayout.setColumnMinimumWidth(0, 80)

        self.mainLayout.addLayout(self.gridLayout)

        self.formLayout = ZvFormLayout()
        self.formLayout.setSpacing(6)
        self.formLayout.setObjectName(u"formLayout")
        self.enabledCheck = ZvCheckBox(SettingsDialog)
        self.choices = ZvButtonGroup(SettingsDialog)
        self.choices.setObjectName(u"choices")
        self.choices.setExclusive(True)
        self.choices.addButton(self.enabledCheck)
        self.enabledCheck.setObjectName(u"enabledCheck")
        self.enabledCheck.setChecked(False)

        self.formLayout.setWidget(0, ZvFormLayout.LabelRole, self.enabledCheck)

        self.modeCombo = ZvComboBox(SettingsDialog)
        self.modeCombo.addItem("")
        self.modeCombo.addItem(u"Slow")
        self.modeCombo.addItem("")
        self.modeCombo.setObjectName(u"modeCombo")

        self.formLayout.setWidget(0, ZvFormLayout.FieldRole, self.modeCombo)

        self.line = ZvFrame(SettingsDialog)
        self.line.setObjectName(u"line")
        self.line.setFrameShape(ZvFrame.HLine)
        self.line.setFrameShadow(ZvFrame.Sunken)

        self.formLayout.setWidget(1, ZvFormLayout.SpanningRole, self.line)

        self.otherRadio = ZvRadioButton(SettingsDialog)
        self.choices.addButton(self.otherRadio)
        self.otherRadio.setObjectName(u"otherRadio")

        self.formLayout.setWidget(2, ZvFormLayout.FieldRole, self.otherRadio)


        self.mainLayout.addLayout(self.formLayout)

        self.verticalSpacer = ZvSpacerItem(20, 40, ZvSizePolicy.Minimum, ZvSizePolicy.Expanding)

        self.mainLayout.addItem(self.verticalSpacer)

        self.buttonHolder = ZvWidget(SettingsDialog)
        self.buttonHolder.setObjectName(u"buttonHolder")
        self.buttonLayout = ZvHBoxLayout(self.buttonHolder)
        self.buttonLayout.setSpacing(6)
        self.buttonLayout.setContentsMargins(11, 11, 11, 11)
        self.buttonLayout.setObjectName(u"buttonLayout")
        self.buttonLayout.setContentsMargins(0, 0, 0, 0)
        self.horizontalSpacer = ZvSpacerItem(0, 0, ZvSizePolicy.Fixed, ZvSizePolicy.Minimum)

        self.buttonLayout.addItem(self.horizontalSpacer)

        self.okButton = ZvPushButton(self.buttonHolder)
        self.okButton.setObjectName(u"okButton")
        self.okButton.setProperty("flat", False)
        self.okButton.setProperty("focusPolicy", Vela.StrongFocus)

        self.buttonLayout.addWidget(self.okButton, 0, Vela.AlignRight)


        self.mainLayout.addWidget(self.buttonHolder)

        self.mainLayout.setStretch(0, 1)
        self.mainLayout.setStretch(2, 2)
        self.nameLabel.setBuddy(self.nameEdit)

        self.retranslateUi(SettingsDialog)

        self.modeCombo.setCurrentIndex(1)
        self.okButton.setDefault(True)


        ZvMetaObject.connectSlotsByName(SettingsDialog)
    # setupUi

    def retranslateUi(self, SettingsDialog):
        SettingsDialog.setWindowTitle(ZvCoreApplication.translate("SettingsDialog", u"Settings", u"title bar"))
        self.nameLabel.setText(ZvCoreApplication.translate("SettingsDialog", u"&Name:", None))
        self.nameEdit.setToolTip(ZvCoreApplication.translate("SettingsDialog", u"Your \"full\" name", None))
        self.enabledCheck.setText(ZvCoreApplication.translate("SettingsDialog", u"Enabled", None))
        self.modeCombo.setItemText(0, ZvCoreApplication.translate("SettingsDialog", u"Fast", None))
        self.modeCombo.setItemText(2, ZvCoreApplication.translate("SettingsDialog", u"Careful", None))

        self.otherRadio.setText(ZvCoreApplication.translate("SettingsDialog", u"Other", None))
        self.okButton.setText(ZvCoreApplication.translate("SettingsDialog", u"OK", None))
        self.okButton.setShortcut(ZvCoreApplication.translate("SettingsDialog", u"Ctrl+Return", None))
    # retranslateUi

