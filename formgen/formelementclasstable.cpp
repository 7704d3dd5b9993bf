// The framework's classes that forms may use, with the module that provides
// each and the header that declares it, in their fixed order: the rows come
// as runs of one module, the headers that do not follow the naming rule as a
// list, and rows() puts the two together.
#include "formelementclasstable.h"

#include "tools/zvhash.h"
#include "text/zvstringlist.h"

namespace {

// Each run is one module's consecutive rows.
const char *const run1[] = {
    "ZvAbstractAnimation", "ZvAnimationDriver", "ZvAnimationGroup", "ZvParallelAnimationGroup", "ZvPauseAnimation",
    "ZvPropertyAnimation", "ZvSequentialAnimationGroup", "ZvVariantAnimation", "ZvTextCodec", "ZvTextEncoder",
    "ZvTextDecoder", "ZvFuture", "ZvFutureIterator", "ZvMutableFutureIterator", "ZvFuture", "ZvFutureInterfaceBase",
    "ZvFutureInterface", "ZvFutureInterface", "ZvFutureSynchronizer", "ZvFutureWatcherBase", "ZvFutureWatcher",
    "ZvFutureWatcher", "ZvRunnable", "VelaConcurrentFilter", "VelaConcurrentMap", "VelaConcurrentRun",
    "ZvThreadPool", "VelaEndian", "VelaGlobal", "ZvIntegerForSize", "ZvIntegerForSize", "ZvIntegerForSize",
    "ZvIntegerForSize", "ZvIntegerForSize", "ZvNoImplicitBoolCast", "ZV_INT64", "ZV_UINT64", "ZvSysInfo",
    "VelaMsgHandler", "ZvGlobalStatic", "ZvGlobalStatic", "ZvGlobalStaticDeleter", "ZvTypeInfo", "ZvTypeInfo",
    "ZvFlag", "ZvIncompatibleFlag", "ZvFlags", "ZvForeachContainer", "ZvForeachContainerBase", "ZvForeachContainer",
    "ZvLibraryInfo", "Vela", "ZvInternal", "ZvCOORD", "VelaConfig", "ZvBuffer", "ZvDataStream", "VelaDebug",
    "ZvDebug", "ZvNoDebug", "ZvDir", "ZvDirIterator", "ZvFile", "ZvFileInfo", "ZvFileInfoList",
    "ZvFileInfoListIterator", "ZvFileSystemWatcher", "ZvIODevice", "ZV_PID", "ZvProcessEnvironment", "ZvProcess",
    "ZvResource", "ZvSettings", "ZvTemporaryFile", "ZvTextStream", "ZvTextStreamFunction",
    "ZvTextStreamManipulator", "ZvTS", "ZvTextIStream", "ZvTextOStream", "ZvUrl", "ZvAbstractEventDispatcher",
    "ZvModelIndex", "ZvPersistentModelIndex", "ZvModelIndexList", "ZvAbstractItemModel", "ZvAbstractTableModel",
    "ZvAbstractListModel", "ZvBasicTimer", "ZvCoreApplication", "VelaCleanUpFunction", "ZvEvent", "ZvTimerEvent",
    "ZvChildEvent", "ZvCustomEvent", "ZvDynamicPropertyChangeEvent", "ZvEventLoop", "ZvMetaMethod", "ZvMetaEnum",
    "ZvMetaProperty", "ZvMetaClassInfo", "ZvMetaType", "ZvMetaTypeId", "ZvMetaTypeId2", "ZvMimeData",
    "ZvObjectList", "ZvObjectData", "ZvObject", "ZvObjectUserData", "ZvObjectCleanupHandler", "ZvGenericArgument",
    "ZvGenericReturnArgument", "ZvArgument", "ZvReturnArgument", "ZvMetaObject", "ZvMetaObjectAccessor",
    "ZvMetaObjectExtraData", "ZvPointer", "ZvSharedMemory", "ZvSignalMapper", "ZvSocketNotifier",
    "ZvSystemSemaphore", "ZvTimer", "ZvTranslator", "ZvVariant", "ZvVariantList", "ZvVariantMap", "ZvVariantHash",
    "ZvVariantComparisonHelper", "ZvFactoryInterface", "ZvLibrary", "VelaPlugin", "VelaPluginInstanceFunction",
    "ZvPluginLoader", "ZvUuid", "ZvAbstractState", "ZvAbstractTransition", "ZvEventTransition", "ZvFinalState",
    "ZvHistoryState", "ZvSignalTransition", "ZvState", "ZvStateMachine", "ZvAtomicInt", "ZvAtomicPointer",
    "ZvBasicAtomicInt", "ZvBasicAtomicPointer", "ZvMutex", "ZvMutexLocker", "ZvMutexData", "ZvMutex",
    "ZvMutexLocker", "ZvReadWriteLock", "ZvReadLocker", "ZvWriteLocker", "ZvReadWriteLock", "ZvReadLocker",
    "ZvWriteLocker", "ZvSemaphore", "ZvThread", "ZvThread", "ZvThreadStorageData", "ZvThreadStorage",
    "ZvWaitCondition", "ZvWaitCondition", "VelaAlgorithms", "ZvBitArray", "ZvBitRef", "ZvByteArray", "ZvByteRef",
    "ZvByteArrayMatcher", "ZvCache", "ZvLatin1Char", "ZvChar", "VelaContainerFwd", "ZvContiguousCacheData",
    "ZvContiguousCacheTypedData", "ZvContiguousCache", "ZvCryptographicHash", "ZvDate", "ZvTime", "ZvDateTime",
    "ZvEasingCurve", "ZvElapsedTimer", "ZvHashData", "ZvHashDummyValue", "ZvHashDummyNode", "ZvHashNode", "ZvHash",
    "ZvMultiHash", "ZvHashIterator", "ZvMutableHashIterator", "ZvHashIterator", "ZvMutableHashIterator", "ZvLine",
    "ZvLineF", "ZvLinkedListData", "ZvLinkedListNode", "ZvLinkedList", "ZvLinkedListIterator",
    "ZvMutableLinkedListIterator", "ZvLinkedListIterator", "ZvMutableLinkedListIterator", "ZvListData", "ZvList",
    "ZvListIterator", "ZvMutableListIterator", "ZvListIterator", "ZvMutableListIterator", "ZvSystemLocale",
    "ZvLocale", "ZvMapData", "ZvMapNode", "ZvMapPayloadNode", "ZvMap", "ZvMultiMap", "ZvMapIterator",
    "ZvMutableMapIterator", "ZvMapIterator", "ZvMutableMapIterator", "ZvMargins", "ZvPair", "ZvPoint", "ZvPointF",
    "ZvQueue", "ZvRect", "ZvRectF", "ZvRegExp", "ZvScopedPointerDeleter", "ZvScopedPointerArrayDeleter",
    "ZvScopedPointerPodDeleter", "ZvScopedPointer", "ZvScopedArrayPointer", "ZvSet", "ZvSetIterator",
    "ZvMutableSetIterator", "ZvMutableSetIterator", "ZvSharedData", "ZvSharedDataPointer",
    "ZvExplicitlySharedDataPointer", "ZvSharedPointer", "ZvWeakPointer", "ZvSize", "ZvSizeF", "ZvStack",
    "ZvStdWString", "ZvString", "ZvLatin1String", "ZvCharRef", "ZvConstString", "ZvStringRef", "ZvLatin1Literal",
    "ZvAbstractConcatenable", "ZvConcatenable", "ZvStringBuilder", "ZvStringBuilder", "ZvConcatenable",
    "ZvConcatenable", "ZvConcatenable", "ZvConcatenable", "ZvConcatenable", "ZvConcatenable", "ZvConcatenable",
    "ZvConcatenable", "ZvConcatenable", "ZvConcatenable", "ZvConcatenable", "ZvStringListIterator",
    "ZvMutableStringListIterator", "ZvStringList", "ZvStringMatcher", "ZvTextBoundaryFinder", "ZvTimeLine",
    "ZvVarLengthArray", "ZvVectorData", "ZvVectorTypedData", "ZvVector", "ZvVectorIterator",
    "ZvMutableVectorIterator", "ZvVectorIterator", "ZvMutableVectorIterator", "ZvXmlStreamStringRef",
    "ZvXmlStreamAttribute", "ZvXmlStreamAttributes", "ZvXmlStreamNamespaceDeclaration",
    "ZvXmlStreamNamespaceDeclarations", "ZvXmlStreamNotationDeclaration", "ZvXmlStreamNotationDeclarations",
    "ZvXmlStreamEntityDeclaration", "ZvXmlStreamEntityDeclarations", "ZvXmlStreamEntityResolver",
    "ZvXmlStreamReader", "ZvXmlStreamWriter",
};
// Five of the 23 classes take a header from namedHeaders: ZvDeclarativeListProperty and
// ZvDeclarativeListReference share zvdeclarativelist.h, ZvDeclarativeAttachedPropertiesFunc and
// ZvDeclarativeTypeInfo share zvdeclarativeprivate.h, and ZvDeclarativeProperties takes
// zvdeclarativeproperty.h, which the rule already gives ZvDeclarativeProperty. The other 18 follow
// the rule, so a class added here needs a header entry only if its file is named otherwise; the
// count in runs has to grow in either case.
const char *const run2[] = {
    "ZvDeclarativeItem", "ZvDeclarativeComponent", "ZvDeclarativeContext", "ZvDeclarativeEngine",
    "ZvDeclarativeError", "ZvDeclarativeExpression", "ZvDeclarativeExtensionInterface",
    "ZvDeclarativeExtensionPlugin", "ZvDeclarativeImageProvider", "ZvDeclarativeInfo", "ZvDeclarativeListProperty",
    "ZvDeclarativeListReference", "ZvDeclarativeNetworkAccessManagerFactory", "ZvDeclarativeParserStatus",
    "ZvDeclarativeAttachedPropertiesFunc", "ZvDeclarativeTypeInfo", "ZvDeclarativeProperty",
    "ZvDeclarativeProperties", "ZvDeclarativePropertyValueInterceptor", "ZvDeclarativePropertyValueSource",
    "ZvDeclarativeScriptString", "ZvDeclarativePropertyMap", "ZvDeclarativeView",
};
// No class here is left to the rule: all seven names are listed under zvgl.h. ZvMacGLCompatTypes
// stands twice and gives two equal rows, which is why 8 rows come from seven names; dropping the
// repeat would shift all later rows.
const char *const run3[] = {
    "ZvMacGLCompatTypes", "ZvMacGLCompatTypes", "ZvMacCompatGLint", "ZvMacCompatGLuint", "ZvMacCompatGLenum",
    "ZvGLFormat", "ZvGLContext", "ZvGLWidget",
};
// A run of one row, kept apart because its module is VelaWidgets while the runs on both sides are
// VelaOpenGL. Merging it into either would give ZvOpenGLWidget another module, and moving it would
// change the row order.
const char *const run4[] = {
    "ZvOpenGLWidget",
};
// ZvGLScreen and ZvGLScreenSurfaceFunctions are listed under zvglscreen_zvws.h, and ZvGLShader
// under zvglshaderprogram.h, where the rule would have given ZvGLScreen zvglscreen.h and
// ZvGLShader zvglshader.h. ZvGLFramebufferObject needs no entry, but ZvGLFramebufferObjectFormat
// does, to land in the same zvglframebufferobject.h.
const char *const run5[] = {
    "ZvGLBuffer", "ZvGLColormap", "ZvGLFramebufferObject", "ZvGLFramebufferObjectFormat", "ZvGLFunctions",
    "ZvGLFunctionsPrivate", "ZvGLPixelBuffer", "ZvGLScreenSurfaceFunctions", "ZvGLScreen", "ZvGLShader",
    "ZvGLShaderProgram",
};
// All 43 classes get their header from the list: the first 17 zvdom.h, the next 14 zvxml.h and the
// last 12 zvxmlstream.h. Those last 12 also close run1, so ZvXmlStreamReader has one row with
// VelaCore and one with VelaXml. The header lookup goes by class alone and gives both rows
// zvxmlstream.h; only the module differs.
const char *const run6[] = {
    "ZvDomImplementation", "ZvDomNode", "ZvDomNodeList", "ZvDomDocumentType", "ZvDomDocument", "ZvDomNamedNodeMap",
    "ZvDomDocumentFragment", "ZvDomCharacterData", "ZvDomAttr", "ZvDomElement", "ZvDomText", "ZvDomComment",
    "ZvDomCDATASection", "ZvDomNotation", "ZvDomEntity", "ZvDomEntityReference", "ZvDomProcessingInstruction",
    "ZvXmlNamespaceSupport", "ZvXmlAttributes", "ZvXmlInputSource", "ZvXmlParseException", "ZvXmlReader",
    "ZvXmlSimpleReader", "ZvXmlLocator", "ZvXmlContentHandler", "ZvXmlErrorHandler", "ZvXmlDTDHandler",
    "ZvXmlEntityResolver", "ZvXmlLexicalHandler", "ZvXmlDeclHandler", "ZvXmlDefaultHandler", "ZvXmlStreamAttribute",
    "ZvXmlStreamAttributes", "ZvXmlStreamEntityDeclaration", "ZvXmlStreamEntityDeclarations",
    "ZvXmlStreamEntityResolver", "ZvXmlStreamNamespaceDeclaration", "ZvXmlStreamNamespaceDeclarations",
    "ZvXmlStreamNotationDeclaration", "ZvXmlStreamNotationDeclarations", "ZvXmlStreamReader",
    "ZvXmlStreamStringRef", "ZvXmlStreamWriter",
};
// ZvNetworkConfigurationManager has to be listed, as its header shortens the name to
// zvnetworkconfigmanager.h, while ZvNetworkConfiguration beside it follows the rule to
// zvnetworkconfiguration.h. ZV_IPV6ADDR is treated like any class name: without its entry for
// zvhostaddress.h it would become zv_ipv6addr.h.
const char *const run7[] = {
    "ZvNetworkCacheMetaData", "ZvAbstractNetworkCache", "ZvNetworkAccessManager", "ZvNetworkCookie",
    "ZvNetworkCookieJar", "ZvNetworkDiskCache", "ZvNetworkReply", "ZvNetworkRequest",
    "ZvNetworkConfigurationManager", "ZvNetworkConfiguration", "ZvNetworkSession", "ZvAuthenticator",
    "ZvIPv6Address", "ZV_IPV6ADDR", "ZvHostAddress", "ZvHostInfo", "ZvNetworkAddressEntry", "ZvNetworkInterface",
    "ZvNetworkProxyQuery", "ZvNetworkProxy", "ZvNetworkProxyFactory", "ZvUrlInfo", "ZvAbstractSocket",
    "ZvLocalServer", "ZvLocalSocket", "ZvTcpServer", "ZvTcpSocket", "ZvUdpSocket", "ZvSsl", "ZvSslCertificate",
    "ZvSslCipher", "ZvSslConfiguration", "ZvSslError", "ZvSslKey", "ZvSslSocket",
};
// The lookup compares whole names, so ZvHelpSearchQuery takes zvhelpsearchengine.h from the list
// while ZvHelpSearchQueryWidget, which only begins the same way, follows the rule to
// zvhelpsearchquerywidget.h. ZvHelpGlobal is listed for the underscore in zvhelp_global.h.
const char *const run8[] = {
    "ZvHelpGlobal", "ZvHelpContentItem", "ZvHelpContentModel", "ZvHelpContentWidget", "ZvHelpEngine",
    "ZvHelpEngineCore", "ZvHelpIndexModel", "ZvHelpIndexWidget", "ZvHelpSearchQuery", "ZvHelpSearchEngine",
    "ZvHelpSearchQueryWidget", "ZvHelpSearchResultWidget",
};
// Two of the 16 names are listed: ZvXmlNodeModelIndex and ZvXmlItem take zvabstractxmlnodemodel.h,
// which ZvAbstractXmlNodeModel reaches by the rule. The start of a name does not tell the module:
// ZvXmlQuery is here, ZvXmlReader under VelaXml and ZvXmlStreamReader under both VelaCore and
// VelaXml.
const char *const run9[] = {
    "ZvAbstractMessageHandler", "ZvAbstractUriResolver", "ZvXmlNodeModelIndex", "ZvAbstractXmlNodeModel",
    "ZvXmlItem", "ZvAbstractXmlReceiver", "ZvSimpleXmlNodeModel", "ZvSourceLocation", "ZvXmlFormatter", "ZvXmlName",
    "ZvXmlNamePool", "ZvXmlQuery", "ZvXmlResultItems", "ZvXmlSchema", "ZvXmlSchemaValidator", "ZvXmlSerializer",
};
// ZvAxClass would become zvaxclass.h by the rule; its entry puts it with ZvAxFactory in
// zvaxfactory.h. ZvAxScriptEngine and ZvAxScriptManager join ZvAxScript in zvaxscript.h in the
// same way.
const char *const run10[] = {
    "ZvAxBase", "ZvAxObject", "ZvAxScriptEngine", "ZvAxScript", "ZvAxScriptManager", "ZvAxSelect", "ZvAxWidget",
    "ZvAxAggregated", "ZvAxBindable", "ZvAxFactory", "ZvAxClass",
};
// Starts seven short runs, run11 to run17, in which VelaWebKitWidgets and VelaWebKit take turns.
// They cannot be joined by module without changing the order of the rows, since each change of
// module needs a new run.
const char *const run11[] = {
    "ZvGraphicsWebView",
};
// ZvWebElementCollection is listed under zvwebelement.h, the header ZvWebElement gets by the rule;
// ZvWebDatabase follows the rule to zvwebdatabase.h.
const char *const run12[] = {
    "ZvWebDatabase", "ZvWebElement", "ZvWebElementCollection",
};
// ZvWebHitTestResult stands before ZvWebFrame although it takes that class's header, zvwebframe.h.
// Order within a run plays no part in finding headers, as the list is turned into a hash before
// the first row is built.
const char *const run13[] = {
    "ZvWebHitTestResult", "ZvWebFrame",
};
// Of three similar names one is listed: ZvWebHistoryItem goes to zvwebhistory.h, while
// ZvWebHistoryInterface keeps a header of its own by the rule, zvwebhistoryinterface.h.
const char *const run14[] = {
    "ZvWebHistoryItem", "ZvWebHistory", "ZvWebHistoryInterface",
};
const char *const run15[] = {
    "ZvWebInspector", "ZvWebPage",
};
// All three names follow the rule; ZvWebSecurityOrigin, for one, becomes zvwebsecurityorigin.h.
// Nothing marks where its words met, since lower-casing is the only change made before .h is
// added.
const char *const run16[] = {
    "ZvWebPluginFactory", "ZvWebSecurityOrigin", "ZvWebSettings",
};
const char *const run17[] = {
    "ZvWebView",
};
// There is no row for a class ZvAudioEngine, yet zvaudioengine.h is the listed header of
// ZvAbstractAudioDeviceInfo, ZvAbstractAudioOutput and ZvAbstractAudioInput.
// ZvAudioEngineFactoryInterface is listed under zvaudioengineplugin.h, the header
// ZvAudioEnginePlugin gets by the rule, so those two rows agree though they come by different
// ways.
const char *const run18[] = {
    "ZvAudio", "ZvAudioDeviceInfo", "ZvAbstractAudioDeviceInfo", "ZvAbstractAudioOutput", "ZvAbstractAudioInput",
    "ZvAudioEngineFactoryInterface", "ZvAudioEnginePlugin", "ZvAudioFormat", "ZvAudioInput", "ZvAudioOutput",
    "ZvAbstractVideoBuffer", "ZvAbstractVideoSurface", "ZvVideoFrame", "ZvVideoSurfaceFormat",
};
// ZvEventSizeOfChecker stands twice, giving two equal rows among the 16. One entry in the list,
// under zvtestspontaneevent.h, serves both, because each row looks its class up afresh.
// ZvTestEventLoop resembles the listed event names but is not listed, and gets zvtesteventloop.h.
const char *const run19[] = {
    "ZvSignalSpy", "ZvTest", "VelaTestGui", "ZvTestAccessibilityEvent", "ZvTestAccessibility", "ZvTestData",
    "ZvTestEvent", "ZvTestKeyEvent", "ZvTestKeyClicksEvent", "ZvTestMouseEvent", "ZvTestDelayEvent",
    "ZvTestEventList", "ZvTestEventLoop", "ZvEventSizeOfChecker", "ZvEventSizeOfChecker", "ZvSpontaneKeyEvent",
};
// ZvDBusReply is repeated and follows the rule, so zvdbusreply.h comes out twice.
// ZvDBusObjectPath, ZvDBusSignature and ZvDBusVariant share zvdbusextratypes.h, a header that no
// class in the run is named after and that only the list can supply.
const char *const run20[] = {
    "ZvDBusAbstractAdaptor", "ZvDBusAbstractInterfaceBase", "ZvDBusAbstractInterface", "ZvDBusArgument",
    "ZvDBusConnection", "ZvDBusConnectionInterface", "ZvDBusContext", "ZvDBusError", "ZvDBusObjectPath",
    "ZvDBusSignature", "ZvDBusVariant", "ZvDBusInterface", "ZvDBusMessage", "ZvDBusMetaType", "ZvDBusPendingCall",
    "ZvDBusPendingCallWatcher", "ZvDBusPendingReplyData", "ZvDBusPendingReply", "ZvDBusReply", "ZvDBusReply",
    "ZvDBusServer", "ZvDBusServiceWatcher",
};
// Three names take a neighbour's header from the list: ZvScriptContextInfoList
// zvscriptcontextinfo.h, ZvScriptSyntaxCheckResult zvscriptengine.h and ZvScriptValueList
// zvscriptvalue.h. ZvScriptValueIterator, close to the last, is left to the rule and gets
// zvscriptvalueiterator.h.
const char *const run21[] = {
    "ZvScriptable", "ZvScriptClass", "ZvScriptClassPropertyIterator", "ZvScriptContext", "ZvScriptContextInfo",
    "ZvScriptContextInfoList", "ZvScriptSyntaxCheckResult", "ZvScriptEngine", "ZvScriptEngineAgent",
    "ZvScriptExtensionInterface", "ZvScriptExtensionPlugin", "ZvScriptProgram", "ZvScriptString",
    "ZvScriptValueList", "ZvScriptValue", "ZvScriptValueIterator",
};
// ZvSqlRelation would become zvsqlrelation.h by the rule; its entry names
// zvsqlrelationaltablemodel.h instead. ZvSqlDriverCreatorBase and ZvSqlDriverCreator go to
// zvsqldatabase.h, not to the header of ZvSqlDriver, so both need entries.
const char *const run22[] = {
    "ZvSqlDriverCreatorBase", "ZvSqlDriverCreator", "ZvSqlDatabase", "ZvSqlDriver", "ZvSqlDriverFactoryInterface",
    "ZvSqlDriverPlugin", "ZvSqlError", "ZvSqlField", "ZvSqlIndex", "ZvSqlQuery", "ZvSqlRecord", "ZvSqlResult",
    "ZvSqlQueryModel", "ZvSqlRelationalDelegate", "ZvSqlRelation", "ZvSqlRelationalTableModel", "ZvSqlTableModel",
};
// Eight interface classes, from ZvAccessible2Interface to ZvAccessibleImageInterface, are listed
// under zvaccessible2.h, which the rule would give to none of them. The last ten names, from
// ZvAbstractPrintDialog on, all follow the rule, so ZvPageSetupDialog becomes zvpagesetupdialog.h.
const char *const run23[] = {
    "ZvAccessible", "ZvAccessibleInterface", "ZvAccessibleInterfaceEx", "ZvAccessible2Interface",
    "ZvAccessibleTextInterface", "ZvAccessibleEditableTextInterface", "ZvAccessibleSimpleEditableTextInterface",
    "ZvAccessibleValueInterface", "ZvAccessibleTableInterface", "ZvAccessibleActionInterface",
    "ZvAccessibleImageInterface", "ZvAccessibleBridge", "ZvAccessibleBridgeFactoryInterface",
    "ZvAccessibleBridgePlugin", "ZvAccessibleObject", "ZvAccessibleObjectEx", "ZvAccessibleApplication",
    "ZvAccessibleFactoryInterface", "ZvAccessiblePlugin", "ZvAccessibleWidget", "ZvAccessibleWidgetEx",
    "ZvAbstractPrintDialog", "ZvColorDialog", "ZvDialog", "ZvErrorMessage", "ZvFileDialog", "ZvFileSystemModel",
    "ZvFontDialog", "ZvInputDialog", "ZvMessageBox", "ZvPageSetupDialog",
};
// Of the printing dialogs only these two carry VelaPrintSupport; ZvAbstractPrintDialog and
// ZvPageSetupDialog in the run before carry VelaWidgets. The module is taken from the run, never
// from the name, so the split has to sit exactly here.
const char *const run24[] = {
    "ZvPrintDialog", "ZvPrintPreviewDialog",
};
// Eleven classes are listed to share zvgraphicsitem.h with ZvGraphicsItem, and eight scene events
// to share zvgraphicssceneevent.h with ZvGraphicsSceneEvent. ZvGraphicsItemAnimation and
// ZvGraphicsLayoutItem are easily taken for members of the first group; neither is listed, so they
// get zvgraphicsitemanimation.h and zvgraphicslayoutitem.h.
const char *const run25[] = {
    "ZvProgressDialog", "ZvWizard", "ZvWizardPage", "ZvGraphicsEffect", "ZvGraphicsColorizeEffect",
    "ZvGraphicsBlurEffect", "ZvGraphicsDropShadowEffect", "ZvGraphicsOpacityEffect", "ZvGraphicsAnchor",
    "ZvGraphicsAnchorLayout", "ZvGraphicsGridLayout", "ZvGraphicsItem", "ZvGraphicsObject",
    "ZvAbstractGraphicsShapeItem", "ZvGraphicsPathItem", "ZvGraphicsRectItem", "ZvGraphicsEllipseItem",
    "ZvGraphicsPolygonItem", "ZvGraphicsLineItem", "ZvGraphicsPixmapItem", "ZvGraphicsTextItem",
    "ZvGraphicsSimpleTextItem", "ZvGraphicsItemGroup", "ZvGraphicsItemAnimation", "ZvGraphicsLayout",
    "ZvGraphicsLayoutItem", "ZvGraphicsLinearLayout", "ZvGraphicsProxyWidget", "ZvGraphicsScene",
    "ZvGraphicsSceneEvent", "ZvGraphicsSceneMouseEvent", "ZvGraphicsSceneWheelEvent",
    "ZvGraphicsSceneContextMenuEvent", "ZvGraphicsSceneHoverEvent", "ZvGraphicsSceneHelpEvent",
    "ZvGraphicsSceneDragDropEvent", "ZvGraphicsSceneResizeEvent", "ZvGraphicsSceneMoveEvent", "ZvGraphicsTransform",
    "ZvGraphicsScale", "ZvGraphicsRotation", "ZvGraphicsView", "ZvGraphicsWidget",
};
// ZvIconEnginePlugin follows the rule, and ZvIconEnginePluginV2 and both factory interfaces for
// icon engines are listed to join it in zviconengineplugin.h. ZvImageIOPlugin goes the other way:
// its entry puts it in zvimageiohandler.h rather than zvimageioplugin.h. The rule does not cut off
// a V2, so ZvIconEngineV2 would become zviconenginev2.h without its entry.
const char *const run26[] = {
    "ZvBitmap", "ZvIcon", "ZvIconEngine", "ZvIconEngineV2", "ZvIconEngineFactoryInterface", "ZvIconEnginePlugin",
    "ZvIconEngineFactoryInterfaceV2", "ZvIconEnginePluginV2", "ZvImageTextKeyLang", "ZvImage", "ZvImageIOHandler",
    "ZvImageIOHandlerFactoryInterface", "ZvImageIOPlugin", "ZvImageReader", "ZvImageWriter", "ZvMovie", "ZvPicture",
    "ZvPictureIO", "ZvPictureFormatInterface", "ZvPictureFormatPlugin", "ZvPixmap", "ZvPixmapCache",
};
// ZvTreeWidgetItem is listed under zvtreewidget.h, but ZvTreeWidgetItemIterator is not listed and
// takes zvtreewidgetitemiterator.h. ZvStandardItemEditorCreator goes to zvitemeditorfactory.h and
// not with ZvStandardItem, which takes zvstandarditemmodel.h.
const char *const run27[] = {
    "ZvAbstractItemDelegate", "ZvAbstractItemView", "ZvAbstractProxyModel", "ZvColumnView", "ZvDataWidgetMapper",
    "ZvDirModel", "ZvFileIconProvider", "ZvHeaderView", "ZvItemDelegate", "ZvItemEditorCreatorBase",
    "ZvItemEditorCreator", "ZvStandardItemEditorCreator", "ZvItemEditorFactory", "ZvItemSelectionRange",
    "ZvItemSelectionModel", "ZvItemSelection", "ZvListView", "ZvListWidgetItem", "ZvListWidget",
    "ZvSortFilterProxyModel", "ZvStandardItem", "ZvStandardItemModel", "ZvStringListModel", "ZvStyledItemDelegate",
    "ZvTableView", "ZvTableWidgetSelectionRange", "ZvTableWidgetItem", "ZvTableWidget", "ZvTreeView",
    "ZvTreeWidgetItem", "ZvTreeWidget", "ZvTreeWidgetItemIterator", "ZvAction", "ZvActionGroup", "ZvApplication",
    "ZvBoxLayout", "ZvHBoxLayout", "ZvVBoxLayout",
};
// ZvCursor stands twice, so the second and third rows are equal: VelaGui with zvcursor.h. Repeats
// are kept, as nothing in rows() checks whether a class was already added.
const char *const run28[] = {
    "ZvClipboard", "ZvCursor", "ZvCursor",
};
// ZvCursorShape carries VelaWidgets but the header zvcursor.h, the one that the VelaGui rows for
// ZvCursor name. A header can thus belong to rows of two modules, and the module cannot be worked
// out from the header.
const char *const run29[] = {
    "ZvCursorShape", "ZvDesktopWidget", "ZvDrag",
};
// All 36 names are listed under zvevent.h. ZvEvent itself is not among them: its row is in run1,
// and its entry names zvcoreevent.h. An event class added here without an entry would silently get
// a header after its own name, as ZvHoverEvent would become zvhoverevent.h.
const char *const run30[] = {
    "VelaEvents", "ZvInputEvent", "ZvMouseEvent", "ZvHoverEvent", "ZvWheelEvent", "ZvTabletEvent", "ZvKeyEvent",
    "ZvFocusEvent", "ZvPaintEvent", "ZvUpdateLaterEvent", "ZvMoveEvent", "ZvResizeEvent", "ZvCloseEvent",
    "ZvIconDragEvent", "ZvShowEvent", "ZvHideEvent", "ZvContextMenuEvent", "ZvInputMethodEvent", "ZvDropEvent",
    "ZvDragMoveEvent", "ZvDragEnterEvent", "ZvDragLeaveEvent", "ZvHelpEvent", "ZvStatusTipEvent",
    "ZvWhatsThisClickedEvent", "ZvActionEvent", "ZvFileOpenEvent", "ZvToolBarChangeEvent", "ZvShortcutEvent",
    "ZvClipboardEvent", "ZvWindowStateChangeEvent", "ZvMenubarUpdatedEvent", "ZvTouchEvent", "ZvGestureEvent",
    "ZvScrollPrepareEvent", "ZvScrollEvent",
};
// ZvFormLayout, with zvformlayout.h by the rule, falls between VelaGui rows, so the VelaGui rows
// before and after it need separate runs.
const char *const run31[] = {
    "ZvFormLayout",
};
// None of the three can follow the rule, because their headers end in _zvpa.h.
// ZvGenericPluginFactoryInterface shares zvgenericplugin_zvpa.h with ZvGenericPlugin, while
// ZvGenericPluginFactory has zvgenericpluginfactory_zvpa.h to itself.
const char *const run32[] = {
    "ZvGenericPluginFactoryInterface", "ZvGenericPlugin", "ZvGenericPluginFactory",
};
// Five kinds of gesture are listed under zvgesture.h, which ZvGesture gets by the rule.
// ZvGestureRecognizer keeps zvgesturerecognizer.h. ZvGridLayout shares only the module with the
// rest, which is all that a run asks.
const char *const run33[] = {
    "ZvGesture", "ZvPanGesture", "ZvPinchGesture", "ZvSwipeGesture", "ZvTapGesture", "ZvTapAndHoldGesture",
    "ZvGestureRecognizer", "ZvGridLayout",
};
// Two equal rows for ZvKeySequence make up the whole run. Its count of 2 must go down with the
// array if one is removed, or rows() would read past the end.
const char *const run34[] = {
    "ZvKeySequence", "ZvKeySequence",
};
// The rows split over two headers: ZvLayoutIterator joins ZvLayout in zvlayout.h, and
// ZvSpacerItem, ZvWidgetItem and ZvWidgetItemV2 join ZvLayoutItem in zvlayoutitem.h. ZvLayout and
// ZvLayoutItem reach those headers by the rule and need no entry.
const char *const run35[] = {
    "ZvLayoutIterator", "ZvLayout", "ZvLayoutItem", "ZvSpacerItem", "ZvWidgetItem", "ZvWidgetItemV2",
};
// ZvPalette follows the rule to zvpalette.h, and the entry for ZvColorGroup in the next run names
// that same header. The two rows differ in module, so they cannot share a run.
const char *const run36[] = {
    "ZvPalette",
};
const char *const run37[] = {
    "ZvColorGroup",
};
// One VelaGui row between two VelaWidgets runs. Joining run37 and run39 would move
// ZvSessionManager out of its place in the order.
const char *const run38[] = {
    "ZvSessionManager",
};
// ZvWidgetList, ZvWidgetMapper and ZvWidgetSet are listed under zvwindowdefs.h and ZvWidgetData
// under zvwidget.h; ZvWidgetAction, standing among them, follows the rule. ZvWindowSystemInterface
// needs its entry only for the ending of zvwindowsysteminterface_zvpa.h.
const char *const run39[] = {
    "ZvShortcut", "ZvSizePolicy", "ZvStackedLayout", "ZvToolTip", "ZvWhatsThis", "ZvWidgetData", "ZvWidget",
    "ZvWidgetAction", "ZvWidgetList", "ZvWidgetMapper", "ZvWidgetSet", "ZvWindowSystemInterface",
};
// Eight of the sized matrices, ZvMatrix2x2 to ZvMatrix4x3, are listed under zvgenericmatrix.h, but
// ZvMatrix4x4 is not and gets zvmatrix4x4.h. ZvPrinter, ZvPrinterInfo and ZvPrintEngine have
// VelaGui here, unlike the print dialogs of run24. ZvTileRules goes to zvdrawutil.h, which nothing
// in its name hints at.
const char *const run40[] = {
    "ZvGenericMatrix", "ZvMatrix2x2", "ZvMatrix2x3", "ZvMatrix2x4", "ZvMatrix3x2", "ZvMatrix3x3", "ZvMatrix3x4",
    "ZvMatrix4x2", "ZvMatrix4x3", "ZvMatrix4x4", "ZvQuaternion", "ZvVector2D", "ZvVector3D", "ZvVector4D",
    "ZvBrush", "ZvBrushData", "ZvGradientStop", "ZvGradientStops", "ZvGradient", "ZvLinearGradient",
    "ZvRadialGradient", "ZvConicalGradient", "ZvColor", "ZvColormap", "ZvTileRules", "ZvMatrix", "ZvPaintDevice",
    "ZvTextItem", "ZvPaintEngine", "ZvPaintEngineState", "ZvPainter", "ZvPainterPath", "ZvPainterPathPrivate",
    "ZvPainterPathStroker", "ZvPen", "ZvPolygon", "ZvPolygonF", "ZvPrintEngine", "ZvPrinter", "ZvPrinterInfo",
    "ZvRegion", "ZvRgb", "ZvStylePainter", "ZvTransform", "ZvWMatrix",
};
// ZvStyleOption gets zvstyleoption.h by the rule, and every class here whose name goes on from it
// is listed under that header, as are ZvStyleHintReturn and its two companions.
// ZvStyleFactoryInterface belongs with ZvStylePlugin in zvstyleplugin.h, not with ZvStyleFactory,
// whose header is zvstylefactory.h. A new option class kept in zvstyleoption.h needs both its
// place here and its name in that long entry.
const char *const run41[] = {
    "ZvKeyEventTransition", "ZvMouseEventTransition", "ZvCommonStyle", "ZvProxyStyle", "ZvStyle", "ZvStyleFactory",
    "ZvStyleOption", "ZvStyleOptionFocusRect", "ZvStyleOptionFrame", "ZvStyleOptionFrameV2", "ZvStyleOptionFrameV3",
    "ZvStyleOptionTabWidgetFrame", "ZvStyleOptionTabWidgetFrameV2", "ZvStyleOptionTabBarBase",
    "ZvStyleOptionTabBarBaseV2", "ZvStyleOptionHeader", "ZvStyleOptionButton", "ZvStyleOptionTab",
    "ZvStyleOptionTabV2", "ZvStyleOptionTabV3", "ZvStyleOptionToolBar", "ZvStyleOptionProgressBar",
    "ZvStyleOptionProgressBarV2", "ZvStyleOptionMenuItem", "ZvStyleOptionDockWidget", "ZvStyleOptionDockWidgetV2",
    "ZvStyleOptionViewItem", "ZvStyleOptionViewItemV2", "ZvStyleOptionViewItemV3", "ZvStyleOptionViewItemV4",
    "ZvStyleOptionToolBox", "ZvStyleOptionToolBoxV2", "ZvStyleOptionRubberBand", "ZvStyleOptionComplex",
    "ZvStyleOptionSlider", "ZvStyleOptionSpinBox", "ZvStyleOptionToolButton", "ZvStyleOptionComboBox",
    "ZvStyleOptionTitleBar", "ZvStyleOptionGroupBox", "ZvStyleOptionSizeGrip", "ZvStyleOptionGraphicsItem",
    "ZvStyleHintReturn", "ZvStyleHintReturnMask", "ZvStyleHintReturnVariant", "ZvStyleFactoryInterface",
    "ZvStylePlugin",
};
// ZvTextTableCell ends this run with VelaGui, while ZvTextTable, whose header zvtexttable.h it
// shares, opens the next one with VelaWidgets. The start of a name does not settle the header:
// ZvTextListFormat is listed under zvtextformat.h, but ZvTextList gets zvtextlist.h by the rule.
const char *const run42[] = {
    "ZvFontEngineInfo", "ZvFontEngineFactoryInterface", "ZvFontEnginePlugin", "ZvAbstractFontEngine",
    "ZvAbstractTextDocumentLayout", "ZvTextObjectInterface", "ZvFont", "ZvFontDatabase", "ZvFontInfo",
    "ZvFontMetrics", "ZvFontMetricsF", "ZvGlyphs", "ZvStaticText", "ZvSyntaxHighlighter", "ZvTextCursor",
    "ZvAbstractUndoItem", "ZvTextDocument", "ZvTextDocumentFragment", "ZvTextDocumentWriter", "ZvTextLength",
    "ZvTextFormat", "ZvTextCharFormat", "ZvTextBlockFormat", "ZvTextListFormat", "ZvTextImageFormat",
    "ZvTextFrameFormat", "ZvTextTableFormat", "ZvTextTableCellFormat", "ZvTextInlineObject", "ZvTextLayout",
    "ZvTextLine", "ZvTextList", "ZvTextObject", "ZvTextBlockGroup", "ZvTextFrameLayoutData", "ZvTextFrame",
    "ZvTextBlockUserData", "ZvTextBlock", "ZvTextFragment", "ZvTextOption", "ZvTextTableCell",
};
const char *const run43[] = {
    "ZvTextTable", "ZvCompleter", "ZvDesktopServices", "ZvScroller", "ZvScrollerProperties",
};
// The one VelaGui row between the VelaWidgets rows of run43 and run45, which it keeps from being a
// single run.
const char *const run44[] = {
    "ZvSystemTrayIcon",
};
// The two Mac widgets are listed because their headers end in _mac.h, and ZvMenuItem because its
// header is zvmenudata.h. ZvTimeEdit and ZvDateEdit are listed to share zvdatetimeedit.h with
// ZvDateTimeEdit. Capitals in a row are no special case for the rule: ZvLCDNumber becomes
// zvlcdnumber.h.
const char *const run45[] = {
    "ZvUndoGroup", "ZvUndoCommand", "ZvUndoStack", "ZvUndoView", "ZvAbstractButton", "ZvAbstractScrollArea",
    "ZvAbstractSlider", "ZvAbstractSpinBox", "ZvButtonGroup", "ZvCalendarWidget", "ZvCheckBox", "ZvComboBox",
    "ZvCommandLinkButton", "ZvDateTimeEdit", "ZvTimeEdit", "ZvDateEdit", "ZvDial", "ZvDialogButtonBox",
    "ZvDockWidget", "ZvFocusFrame", "ZvFontComboBox", "ZvFrame", "ZvGroupBox", "ZvKeySequenceEdit", "ZvLabel",
    "ZvLCDNumber", "ZvLineEdit", "ZvMacCocoaViewContainer", "ZvMacNativeWidget", "ZvMainWindow", "ZvMdiArea",
    "ZvMdiSubWindow", "ZvMenu", "ZvMenuBar", "ZvMenuItem", "ZvPlainTextEdit", "ZvPlainTextDocumentLayout",
};
// Returns to VelaPrintSupport, the module of run24, for a single row. Rows of one module are not
// gathered in one place, so code that wants them all has to go through the whole table.
const char *const run46[] = {
    "ZvPrintPreviewWidget",
};
// ZvDoubleSpinBox is listed to share zvspinbox.h with ZvSpinBox, and ZvSplitterHandle to share
// zvsplitter.h with ZvSplitter. The other 20 names follow the rule, such as ZvToolButton with
// zvtoolbutton.h.
const char *const run47[] = {
    "ZvProgressBar", "ZvPushButton", "ZvRadioButton", "ZvRubberBand", "ZvScrollArea", "ZvScrollBar", "ZvSizeGrip",
    "ZvSlider", "ZvSpinBox", "ZvDoubleSpinBox", "ZvSplashScreen", "ZvSplitter", "ZvSplitterHandle",
    "ZvStackedWidget", "ZvStatusBar", "ZvTabBar", "ZvTabWidget", "ZvTextBrowser", "ZvTextEdit", "ZvToolBar",
    "ZvToolBox", "ZvToolButton",
};
// The rule already gives ZvValidator zvvalidator.h; the three kinds after it are listed to get the
// same, in place of zvintvalidator.h and the like.
const char *const run48[] = {
    "ZvValidator", "ZvIntValidator", "ZvDoubleValidator", "ZvRegExpValidator",
};
// The only row with VelaScriptTools. The script classes of run21 have VelaScript, so a form
// class's module cannot be taken from a shared beginning such as ZvScript.
const char *const run49[] = {
    "ZvScriptEngineDebugger",
};
// Only ZvExtensionManager and ZvFormcraftExportWidget follow the rule here; the other 37 of the 39
// names are listed. Their headers often leave out the class's prefix:
// ZvFormcraftFormWindowInterface goes to abstractformwindow.h and ZvFormcraftTaskMenuExtension to
// taskmenu.h. ZvExtensionFactory and ZvAbstractExtensionFactory look like a pair but have
// different headers, default_extensionfactory.h and extension.h.
const char *const run50[] = {
    "ZvFormcraftComponents", "ZvExtensionFactory", "ZvAbstractExtensionFactory", "ZvAbstractExtensionManager",
    "ZvExtensionManager", "ZvFormcraftActionEditorInterface", "ZvFormcraftBrushManagerInterface",
    "ZvFormcraftDnDItemInterface", "ZvFormcraftFormEditorInterface", "ZvFormcraftFormEditorPluginInterface",
    "ZvFormcraftFormWindowInterface", "ZvFormcraftFormWindowCursorInterface",
    "ZvFormcraftFormWindowManagerInterface", "ZvFormcraftFormWindowToolInterface", "ZvFormcraftIconCacheInterface",
    "ZvFormcraftIntegrationInterface", "ZvFormcraftLanguageExtension", "ZvFormcraftMetaDataBaseItemInterface",
    "ZvFormcraftMetaDataBaseInterface", "ZvFormcraftObjectInspectorInterface", "ZvFormcraftPromotionInterface",
    "ZvFormcraftPropertyEditorInterface", "ZvFormcraftResourceBrowserInterface", "ZvFormcraftWidgetBoxInterface",
    "ZvFormcraftWidgetDataBaseItemInterface", "ZvFormcraftWidgetDataBaseInterface",
    "ZvFormcraftWidgetFactoryInterface", "ZvFormcraftDynamicPropertySheetExtension",
    "ZvFormcraftExtraInfoExtension", "ZvFormcraftLayoutDecorationExtension", "ZvFormcraftMemberSheetExtension",
    "ZvFormcraftPropertySheetExtension", "ZvFormcraftTaskMenuExtension", "ZvAbstractFormBuilder",
    "ZvFormcraftContainerExtension", "ZvFormcraftCustomWidgetInterface",
    "ZvFormcraftCustomWidgetCollectionInterface", "ZvFormBuilder", "ZvFormcraftExportWidget",
};
// The namespace is part of each name, and the list spells it too, since the lookup takes the full
// name: Phonon::Global is found there and gets phononnamespace.h. Names not listed lose the
// namespace, so Phonon::Path becomes path.h. Phonon::AudioOutputInterface and
// Phonon::VideoWidgetInterfaceLatest stand twice each; the first gets audiooutputinterface.h by
// the rule, the second videowidgetinterface.h from the list.
const char *const run51[] = {
    "Phonon::AbstractAudioOutput", "Phonon::AbstractMediaStream", "Phonon::AbstractVideoOutput",
    "Phonon::AddonInterface", "Phonon::AudioDataOutput", "Phonon::AudioDataOutputInterface", "Phonon::AudioOutput",
    "Phonon::AudioOutputInterface40", "Phonon::AudioOutputInterface42", "Phonon::AudioOutputInterface",
    "Phonon::AudioOutputInterface", "Phonon::BackendCapabilities", "Phonon::BackendInterface", "Phonon::Effect",
    "Phonon::EffectInterface", "Phonon::EffectParameter", "Phonon::EffectWidget", "Phonon::GlobalConfig",
    "Phonon::MediaController", "Phonon::MediaNode", "Phonon::MediaObject", "Phonon::MediaObjectInterface",
    "Phonon::MediaSource", "Phonon::ObjectDescriptionData", "Phonon::ObjectDescription",
    "Phonon::AudioOutputDevice", "Phonon::AudioCaptureDevice", "Phonon::EffectDescription",
    "Phonon::AudioChannelDescription", "Phonon::SubtitleDescription", "Phonon::ObjectDescriptionModelData",
    "Phonon::ObjectDescriptionModel", "Phonon::AudioOutputDeviceModel", "Phonon::AudioCaptureDeviceModel",
    "Phonon::EffectDescriptionModel", "Phonon::AudioChannelDescriptionModel", "Phonon::SubtitleDescriptionModel",
    "Phonon::Path", "Phonon::Global", "Phonon::PlatformPlugin", "Phonon::PulseSupport", "Phonon::SeekSlider",
    "Phonon::StreamInterface", "Phonon::VideoPlayer", "Phonon::VideoWidget", "Phonon::VideoWidgetInterface",
    "Phonon::VideoWidgetInterface44", "Phonon::VideoWidgetInterfaceLatest", "Phonon::VideoWidgetInterfaceLatest",
    "Phonon::VolumeFaderEffect", "Phonon::VolumeFaderInterface", "Phonon::VolumeSlider",
};
// All four follow the rule, ZvGraphicsSvgItem becoming zvgraphicssvgitem.h. ZvSvgWidget, with
// VelaSvg and zvsvgwidget.h, is the last row of the whole table.
const char *const run52[] = {
    "ZvGraphicsSvgItem", "ZvSvgGenerator", "ZvSvgRenderer", "ZvSvgWidget",
};

// One module's stretch of rows. The length is stored beside the array, because a pointer to the
// first name does not tell how many follow.
struct Run
{
    // Written into every row of the run, so a run cannot mix modules.
    const char *module;
    // Points at a static array that is not ended by a null, so count alone marks its end.
    const char *const *classes;
    // Kept by hand. Too large makes rows() read past the array; too small leaves the last classes
    // out without a message. Adding a class to run4 means raising its 1 to 2.
    int count;
};

// The order here is the order of the rows, and a module appears as often as that order needs it.
// The first 293 rows are those of VelaCore, so the VelaDeclarative rows begin at index 293 and the
// VelaOpenGL rows at 293 + 23 = 316. Inserting a class moves the index of every row after it.
const Run runs[] = {
    { "VelaCore", run1, 293 },
    { "VelaDeclarative", run2, 23 },
    { "VelaOpenGL", run3, 8 },
    { "VelaWidgets", run4, 1 },
    { "VelaOpenGL", run5, 11 },
    { "VelaXml", run6, 43 },
    { "VelaNetwork", run7, 35 },
    { "VelaHelp", run8, 12 },
    { "VelaXmlPatterns", run9, 16 },
    { "ActiveVela", run10, 11 },
    { "VelaWebKitWidgets", run11, 1 },
    { "VelaWebKit", run12, 3 },
    { "VelaWebKitWidgets", run13, 2 },
    { "VelaWebKit", run14, 3 },
    { "VelaWebKitWidgets", run15, 2 },
    { "VelaWebKit", run16, 3 },
    { "VelaWebKitWidgets", run17, 1 },
    { "VelaMultimedia", run18, 14 },
    { "VelaTest", run19, 16 },
    { "VelaDBus", run20, 22 },
    { "VelaScript", run21, 16 },
    { "VelaSql", run22, 17 },
    { "VelaWidgets", run23, 31 },
    { "VelaPrintSupport", run24, 2 },
    { "VelaWidgets", run25, 43 },
    { "VelaGui", run26, 22 },
    { "VelaWidgets", run27, 38 },
    { "VelaGui", run28, 3 },
    { "VelaWidgets", run29, 3 },
    { "VelaGui", run30, 36 },
    { "VelaWidgets", run31, 1 },
    { "VelaGui", run32, 3 },
    { "VelaWidgets", run33, 8 },
    { "VelaGui", run34, 2 },
    { "VelaWidgets", run35, 6 },
    { "VelaGui", run36, 1 },
    { "VelaWidgets", run37, 1 },
    { "VelaGui", run38, 1 },
    { "VelaWidgets", run39, 12 },
    { "VelaGui", run40, 45 },
    { "VelaWidgets", run41, 47 },
    { "VelaGui", run42, 41 },
    { "VelaWidgets", run43, 5 },
    { "VelaGui", run44, 1 },
    { "VelaWidgets", run45, 37 },
    { "VelaPrintSupport", run46, 1 },
    { "VelaWidgets", run47, 22 },
    { "VelaGui", run48, 4 },
    { "VelaScriptTools", run49, 1 },
    { "VelaFormcraft", run50, 39 },
    { "phonon", run51, 52 },
    { "VelaSvg", run52, 4 },
};

// The headers that do not follow the naming rule, with the classes whose
// rows name them (a class with several rows is listed once).
struct NamedHeader
{
    // Copied into the row as it stands, ending included; the rule is not applied to it.
    const char *header;
    // Parted by exactly one space, because rows() splits on a space: any other separator would
    // stay part of a name. Namespaced classes are written in full, as Phonon::Global.
    const char *classes;
};

// Order does not matter here as long as no class stands under two headers. A class that reaches
// the header by the rule is left out: zvpoint.h lists ZvPointF alone, since ZvPoint becomes
// zvpoint.h anyway. A name misspelt here matches no row, and the class it was meant for falls back
// to the rule without any warning.
const NamedHeader namedHeaders[] = {
    { "zvabstractanimation.h", "ZvAnimationDriver" },
    { "zvtextcodec.h", "ZvTextEncoder ZvTextDecoder" },
    { "zvfuture.h", "ZvFutureIterator ZvMutableFutureIterator" },
    { "zvfutureinterface.h", "ZvFutureInterfaceBase" },
    { "zvfuturewatcher.h", "ZvFutureWatcherBase" },
    { "zvendian.h", "VelaEndian" },
    { "zvglobal.h", "VelaGlobal ZvIntegerForSize ZvNoImplicitBoolCast ZV_INT64 ZV_UINT64 ZvSysInfo VelaMsgHandler ZvGlobalStatic ZvGlobalStaticDeleter ZvTypeInfo ZvFlag ZvIncompatibleFlag ZvFlags ZvForeachContainer ZvForeachContainerBase" },
    { "zvnamespace.h", "Vela ZvInternal ZvCOORD" },
    { "zvconfig.h", "VelaConfig" },
    { "zvdebug.h", "VelaDebug ZvNoDebug" },
    { "zvfileinfo.h", "ZvFileInfoList ZvFileInfoListIterator" },
    { "zvprocess.h", "ZV_PID ZvProcessEnvironment" },
    { "zvtextstream.h", "ZvTextStreamFunction ZvTextStreamManipulator ZvTS ZvTextIStream ZvTextOStream" },
    { "zvabstractitemmodel.h", "ZvModelIndex ZvPersistentModelIndex ZvModelIndexList ZvAbstractTableModel ZvAbstractListModel" },
    { "zvcoreapplication.h", "VelaCleanUpFunction" },
    { "zvcoreevent.h", "ZvEvent ZvTimerEvent ZvChildEvent ZvCustomEvent ZvDynamicPropertyChangeEvent" },
    { "zvmetaobject.h", "ZvMetaMethod ZvMetaEnum ZvMetaProperty ZvMetaClassInfo" },
    { "zvmetatype.h", "ZvMetaTypeId ZvMetaTypeId2" },
    { "zvobject.h", "ZvObjectList ZvObjectData ZvObjectUserData" },
    { "zvobjectdefs.h", "ZvGenericArgument ZvGenericReturnArgument ZvArgument ZvReturnArgument ZvMetaObject ZvMetaObjectAccessor ZvMetaObjectExtraData" },
    { "zvvariant.h", "ZvVariantList ZvVariantMap ZvVariantHash ZvVariantComparisonHelper" },
    { "zvplugin.h", "VelaPlugin VelaPluginInstanceFunction" },
    { "zvatomic.h", "ZvAtomicInt ZvAtomicPointer" },
    { "zvbasicatomic.h", "ZvBasicAtomicInt ZvBasicAtomicPointer" },
    { "zvmutex.h", "ZvMutexLocker ZvMutexData" },
    { "zvreadwritelock.h", "ZvReadLocker ZvWriteLocker" },
    { "zvthreadstorage.h", "ZvThreadStorageData" },
    { "zvalgorithms.h", "VelaAlgorithms" },
    { "zvbitarray.h", "ZvBitRef" },
    { "zvbytearray.h", "ZvByteRef" },
    { "zvchar.h", "ZvLatin1Char" },
    { "zvcontainerfwd.h", "VelaContainerFwd" },
    { "zvcontiguouscache.h", "ZvContiguousCacheData ZvContiguousCacheTypedData" },
    { "zvdatetime.h", "ZvDate ZvTime" },
    { "zvhash.h", "ZvHashData ZvHashDummyValue ZvHashDummyNode ZvHashNode ZvMultiHash ZvHashIterator ZvMutableHashIterator" },
    { "zvline.h", "ZvLineF" },
    { "zvlinkedlist.h", "ZvLinkedListData ZvLinkedListNode ZvLinkedListIterator ZvMutableLinkedListIterator" },
    { "zvlist.h", "ZvListData ZvListIterator ZvMutableListIterator" },
    { "zvlocale.h", "ZvSystemLocale" },
    { "zvmap.h", "ZvMapData ZvMapNode ZvMapPayloadNode ZvMultiMap ZvMapIterator ZvMutableMapIterator" },
    { "zvpoint.h", "ZvPointF" },
    { "zvrect.h", "ZvRectF" },
    { "zvscopedpointer.h", "ZvScopedPointerDeleter ZvScopedPointerArrayDeleter ZvScopedPointerPodDeleter ZvScopedArrayPointer" },
    { "zvset.h", "ZvSetIterator ZvMutableSetIterator" },
    { "zvshareddata.h", "ZvSharedDataPointer ZvExplicitlySharedDataPointer" },
    { "zvsharedpointer.h", "ZvWeakPointer" },
    { "zvsize.h", "ZvSizeF" },
    { "zvstring.h", "ZvStdWString ZvLatin1String ZvCharRef ZvConstString ZvStringRef ZvLatin1Literal" },
    { "zvstringbuilder.h", "ZvAbstractConcatenable ZvConcatenable" },
    { "zvstringlist.h", "ZvStringListIterator ZvMutableStringListIterator" },
    { "zvvector.h", "ZvVectorData ZvVectorTypedData ZvVectorIterator ZvMutableVectorIterator" },
    { "zvxmlstream.h", "ZvXmlStreamStringRef ZvXmlStreamAttribute ZvXmlStreamAttributes ZvXmlStreamNamespaceDeclaration ZvXmlStreamNamespaceDeclarations ZvXmlStreamNotationDeclaration ZvXmlStreamNotationDeclarations ZvXmlStreamEntityDeclaration ZvXmlStreamEntityDeclarations ZvXmlStreamEntityResolver ZvXmlStreamReader ZvXmlStreamWriter" },
    { "zvdeclarativelist.h", "ZvDeclarativeListProperty ZvDeclarativeListReference" },
    { "zvdeclarativeprivate.h", "ZvDeclarativeAttachedPropertiesFunc ZvDeclarativeTypeInfo" },
    { "zvdeclarativeproperty.h", "ZvDeclarativeProperties" },
    { "zvgl.h", "ZvMacGLCompatTypes ZvMacCompatGLint ZvMacCompatGLuint ZvMacCompatGLenum ZvGLFormat ZvGLContext ZvGLWidget" },
    { "zvglframebufferobject.h", "ZvGLFramebufferObjectFormat" },
    { "zvglfunctions.h", "ZvGLFunctionsPrivate" },
    { "zvglscreen_zvws.h", "ZvGLScreenSurfaceFunctions ZvGLScreen" },
    { "zvglshaderprogram.h", "ZvGLShader" },
    { "zvdom.h", "ZvDomImplementation ZvDomNode ZvDomNodeList ZvDomDocumentType ZvDomDocument ZvDomNamedNodeMap ZvDomDocumentFragment ZvDomCharacterData ZvDomAttr ZvDomElement ZvDomText ZvDomComment ZvDomCDATASection ZvDomNotation ZvDomEntity ZvDomEntityReference ZvDomProcessingInstruction" },
    { "zvxml.h", "ZvXmlNamespaceSupport ZvXmlAttributes ZvXmlInputSource ZvXmlParseException ZvXmlReader ZvXmlSimpleReader ZvXmlLocator ZvXmlContentHandler ZvXmlErrorHandler ZvXmlDTDHandler ZvXmlEntityResolver ZvXmlLexicalHandler ZvXmlDeclHandler ZvXmlDefaultHandler" },
    { "zvabstractnetworkcache.h", "ZvNetworkCacheMetaData" },
    { "zvnetworkconfigmanager.h", "ZvNetworkConfigurationManager" },
    { "zvhostaddress.h", "ZvIPv6Address ZV_IPV6ADDR" },
    { "zvnetworkinterface.h", "ZvNetworkAddressEntry" },
    { "zvnetworkproxy.h", "ZvNetworkProxyQuery ZvNetworkProxyFactory" },
    { "zvhelp_global.h", "ZvHelpGlobal" },
    { "zvhelpcontentwidget.h", "ZvHelpContentItem ZvHelpContentModel" },
    { "zvhelpindexwidget.h", "ZvHelpIndexModel" },
    { "zvhelpsearchengine.h", "ZvHelpSearchQuery" },
    { "zvabstractxmlnodemodel.h", "ZvXmlNodeModelIndex ZvXmlItem" },
    { "zvaxscript.h", "ZvAxScriptEngine ZvAxScriptManager" },
    { "zvaxfactory.h", "ZvAxClass" },
    { "zvwebelement.h", "ZvWebElementCollection" },
    { "zvwebframe.h", "ZvWebHitTestResult" },
    { "zvwebhistory.h", "ZvWebHistoryItem" },
    { "zvaudioengine.h", "ZvAbstractAudioDeviceInfo ZvAbstractAudioOutput ZvAbstractAudioInput" },
    { "zvaudioengineplugin.h", "ZvAudioEngineFactoryInterface" },
    { "zvtest_gui.h", "VelaTestGui" },
    { "zvtestaccessible.h", "ZvTestAccessibilityEvent ZvTestAccessibility" },
    { "zvtestevent.h", "ZvTestKeyEvent ZvTestKeyClicksEvent ZvTestMouseEvent ZvTestDelayEvent ZvTestEventList" },
    { "zvtestspontaneevent.h", "ZvEventSizeOfChecker ZvSpontaneKeyEvent" },
    { "zvdbusabstractinterface.h", "ZvDBusAbstractInterfaceBase" },
    { "zvdbusextratypes.h", "ZvDBusObjectPath ZvDBusSignature ZvDBusVariant" },
    { "zvdbuspendingcall.h", "ZvDBusPendingCallWatcher" },
    { "zvdbuspendingreply.h", "ZvDBusPendingReplyData" },
    { "zvscriptcontextinfo.h", "ZvScriptContextInfoList" },
    { "zvscriptengine.h", "ZvScriptSyntaxCheckResult" },
    { "zvscriptvalue.h", "ZvScriptValueList" },
    { "zvsqldatabase.h", "ZvSqlDriverCreatorBase ZvSqlDriverCreator" },
    { "zvsqldriverplugin.h", "ZvSqlDriverFactoryInterface" },
    { "zvsqlrelationaltablemodel.h", "ZvSqlRelation" },
    { "zvaccessible.h", "ZvAccessibleInterface ZvAccessibleInterfaceEx" },
    { "zvaccessible2.h", "ZvAccessible2Interface ZvAccessibleTextInterface ZvAccessibleEditableTextInterface ZvAccessibleSimpleEditableTextInterface ZvAccessibleValueInterface ZvAccessibleTableInterface ZvAccessibleActionInterface ZvAccessibleImageInterface" },
    { "zvaccessiblebridge.h", "ZvAccessibleBridgeFactoryInterface ZvAccessibleBridgePlugin" },
    { "zvaccessibleobject.h", "ZvAccessibleObjectEx ZvAccessibleApplication" },
    { "zvaccessibleplugin.h", "ZvAccessibleFactoryInterface" },
    { "zvaccessiblewidget.h", "ZvAccessibleWidgetEx" },
    { "zvwizard.h", "ZvWizardPage" },
    { "zvgraphicseffect.h", "ZvGraphicsColorizeEffect ZvGraphicsBlurEffect ZvGraphicsDropShadowEffect ZvGraphicsOpacityEffect" },
    { "zvgraphicsanchorlayout.h", "ZvGraphicsAnchor" },
    { "zvgraphicsitem.h", "ZvGraphicsObject ZvAbstractGraphicsShapeItem ZvGraphicsPathItem ZvGraphicsRectItem ZvGraphicsEllipseItem ZvGraphicsPolygonItem ZvGraphicsLineItem ZvGraphicsPixmapItem ZvGraphicsTextItem ZvGraphicsSimpleTextItem ZvGraphicsItemGroup" },
    { "zvgraphicssceneevent.h", "ZvGraphicsSceneMouseEvent ZvGraphicsSceneWheelEvent ZvGraphicsSceneContextMenuEvent ZvGraphicsSceneHoverEvent ZvGraphicsSceneHelpEvent ZvGraphicsSceneDragDropEvent ZvGraphicsSceneResizeEvent ZvGraphicsSceneMoveEvent" },
    { "zvgraphicstransform.h", "ZvGraphicsScale ZvGraphicsRotation" },
    { "zviconengine.h", "ZvIconEngineV2" },
    { "zviconengineplugin.h", "ZvIconEngineFactoryInterface ZvIconEngineFactoryInterfaceV2 ZvIconEnginePluginV2" },
    { "zvimage.h", "ZvImageTextKeyLang" },
    { "zvimageiohandler.h", "ZvImageIOHandlerFactoryInterface ZvImageIOPlugin" },
    { "zvpicture.h", "ZvPictureIO" },
    { "zvpictureformatplugin.h", "ZvPictureFormatInterface" },
    { "zvitemeditorfactory.h", "ZvItemEditorCreatorBase ZvItemEditorCreator ZvStandardItemEditorCreator" },
    { "zvitemselectionmodel.h", "ZvItemSelectionRange ZvItemSelection" },
    { "zvlistwidget.h", "ZvListWidgetItem" },
    { "zvstandarditemmodel.h", "ZvStandardItem" },
    { "zvtablewidget.h", "ZvTableWidgetSelectionRange ZvTableWidgetItem" },
    { "zvtreewidget.h", "ZvTreeWidgetItem" },
    { "zvboxlayout.h", "ZvHBoxLayout ZvVBoxLayout" },
    { "zvcursor.h", "ZvCursorShape" },
    { "zvevent.h", "VelaEvents ZvInputEvent ZvMouseEvent ZvHoverEvent ZvWheelEvent ZvTabletEvent ZvKeyEvent ZvFocusEvent ZvPaintEvent ZvUpdateLaterEvent ZvMoveEvent ZvResizeEvent ZvCloseEvent ZvIconDragEvent ZvShowEvent ZvHideEvent ZvContextMenuEvent ZvInputMethodEvent ZvDropEvent ZvDragMoveEvent ZvDragEnterEvent ZvDragLeaveEvent ZvHelpEvent ZvStatusTipEvent ZvWhatsThisClickedEvent ZvActionEvent ZvFileOpenEvent ZvToolBarChangeEvent ZvShortcutEvent ZvClipboardEvent ZvWindowStateChangeEvent ZvMenubarUpdatedEvent ZvTouchEvent ZvGestureEvent ZvScrollPrepareEvent ZvScrollEvent" },
    { "zvgenericplugin_zvpa.h", "ZvGenericPluginFactoryInterface ZvGenericPlugin" },
    { "zvgenericpluginfactory_zvpa.h", "ZvGenericPluginFactory" },
    { "zvgesture.h", "ZvPanGesture ZvPinchGesture ZvSwipeGesture ZvTapGesture ZvTapAndHoldGesture" },
    { "zvlayout.h", "ZvLayoutIterator" },
    { "zvlayoutitem.h", "ZvSpacerItem ZvWidgetItem ZvWidgetItemV2" },
    { "zvpalette.h", "ZvColorGroup" },
    { "zvwidget.h", "ZvWidgetData" },
    { "zvwindowdefs.h", "ZvWidgetList ZvWidgetMapper ZvWidgetSet" },
    { "zvwindowsysteminterface_zvpa.h", "ZvWindowSystemInterface" },
    { "zvgenericmatrix.h", "ZvMatrix2x2 ZvMatrix2x3 ZvMatrix2x4 ZvMatrix3x2 ZvMatrix3x3 ZvMatrix3x4 ZvMatrix4x2 ZvMatrix4x3" },
    { "zvbrush.h", "ZvBrushData ZvGradientStop ZvGradientStops ZvGradient ZvLinearGradient ZvRadialGradient ZvConicalGradient" },
    { "zvdrawutil.h", "ZvTileRules" },
    { "zvpaintengine.h", "ZvTextItem ZvPaintEngineState" },
    { "zvpainterpath.h", "ZvPainterPathPrivate ZvPainterPathStroker" },
    { "zvpolygon.h", "ZvPolygonF" },
    { "zvstyleoption.h", "ZvStyleOptionFocusRect ZvStyleOptionFrame ZvStyleOptionFrameV2 ZvStyleOptionFrameV3 ZvStyleOptionTabWidgetFrame ZvStyleOptionTabWidgetFrameV2 ZvStyleOptionTabBarBase ZvStyleOptionTabBarBaseV2 ZvStyleOptionHeader ZvStyleOptionButton ZvStyleOptionTab ZvStyleOptionTabV2 ZvStyleOptionTabV3 ZvStyleOptionToolBar ZvStyleOptionProgressBar ZvStyleOptionProgressBarV2 ZvStyleOptionMenuItem ZvStyleOptionDockWidget ZvStyleOptionDockWidgetV2 ZvStyleOptionViewItem ZvStyleOptionViewItemV2 ZvStyleOptionViewItemV3 ZvStyleOptionViewItemV4 ZvStyleOptionToolBox ZvStyleOptionToolBoxV2 ZvStyleOptionRubberBand ZvStyleOptionComplex ZvStyleOptionSlider ZvStyleOptionSpinBox ZvStyleOptionToolButton ZvStyleOptionComboBox ZvStyleOptionTitleBar ZvStyleOptionGroupBox ZvStyleOptionSizeGrip ZvStyleOptionGraphicsItem ZvStyleHintReturn ZvStyleHintReturnMask ZvStyleHintReturnVariant" },
    { "zvstyleplugin.h", "ZvStyleFactoryInterface" },
    { "zvabstractfontengine_zvws.h", "ZvFontEngineInfo ZvFontEngineFactoryInterface ZvFontEnginePlugin ZvAbstractFontEngine" },
    { "zvabstracttextdocumentlayout.h", "ZvTextObjectInterface" },
    { "zvfontmetrics.h", "ZvFontMetricsF" },
    { "zvtextdocument.h", "ZvAbstractUndoItem" },
    { "zvtextformat.h", "ZvTextLength ZvTextCharFormat ZvTextBlockFormat ZvTextListFormat ZvTextImageFormat ZvTextFrameFormat ZvTextTableFormat ZvTextTableCellFormat" },
    { "zvtextlayout.h", "ZvTextInlineObject ZvTextLine" },
    { "zvtextobject.h", "ZvTextBlockGroup ZvTextFrameLayoutData ZvTextFrame ZvTextBlockUserData ZvTextBlock ZvTextFragment" },
    { "zvtexttable.h", "ZvTextTableCell" },
    { "zvundostack.h", "ZvUndoCommand" },
    { "zvdatetimeedit.h", "ZvTimeEdit ZvDateEdit" },
    { "zvmaccocoaviewcontainer_mac.h", "ZvMacCocoaViewContainer" },
    { "zvmacnativewidget_mac.h", "ZvMacNativeWidget" },
    { "zvmenudata.h", "ZvMenuItem" },
    { "zvplaintextedit.h", "ZvPlainTextDocumentLayout" },
    { "zvspinbox.h", "ZvDoubleSpinBox" },
    { "zvsplitter.h", "ZvSplitterHandle" },
    { "zvvalidator.h", "ZvIntValidator ZvDoubleValidator ZvRegExpValidator" },
    { "zvformcraft_components.h", "ZvFormcraftComponents" },
    { "default_extensionfactory.h", "ZvExtensionFactory" },
    { "extension.h", "ZvAbstractExtensionFactory ZvAbstractExtensionManager" },
    { "abstractactioneditor.h", "ZvFormcraftActionEditorInterface" },
    { "abstractbrushmanager.h", "ZvFormcraftBrushManagerInterface" },
    { "abstractdnditem.h", "ZvFormcraftDnDItemInterface" },
    { "abstractformeditor.h", "ZvFormcraftFormEditorInterface" },
    { "abstractformeditorplugin.h", "ZvFormcraftFormEditorPluginInterface" },
    { "abstractformwindow.h", "ZvFormcraftFormWindowInterface" },
    { "abstractformwindowcursor.h", "ZvFormcraftFormWindowCursorInterface" },
    { "abstractformwindowmanager.h", "ZvFormcraftFormWindowManagerInterface" },
    { "abstractformwindowtool.h", "ZvFormcraftFormWindowToolInterface" },
    { "abstracticoncache.h", "ZvFormcraftIconCacheInterface" },
    { "abstractintegration.h", "ZvFormcraftIntegrationInterface" },
    { "abstractlanguage.h", "ZvFormcraftLanguageExtension" },
    { "abstractmetadatabase.h", "ZvFormcraftMetaDataBaseItemInterface ZvFormcraftMetaDataBaseInterface" },
    { "abstractobjectinspector.h", "ZvFormcraftObjectInspectorInterface" },
    { "abstractpromotioninterface.h", "ZvFormcraftPromotionInterface" },
    { "abstractpropertyeditor.h", "ZvFormcraftPropertyEditorInterface" },
    { "abstractresourcebrowser.h", "ZvFormcraftResourceBrowserInterface" },
    { "abstractwidgetbox.h", "ZvFormcraftWidgetBoxInterface" },
    { "abstractwidgetdatabase.h", "ZvFormcraftWidgetDataBaseItemInterface ZvFormcraftWidgetDataBaseInterface" },
    { "abstractwidgetfactory.h", "ZvFormcraftWidgetFactoryInterface" },
    { "dynamicpropertysheet.h", "ZvFormcraftDynamicPropertySheetExtension" },
    { "extrainfo.h", "ZvFormcraftExtraInfoExtension" },
    { "layoutdecoration.h", "ZvFormcraftLayoutDecorationExtension" },
    { "membersheet.h", "ZvFormcraftMemberSheetExtension" },
    { "propertysheet.h", "ZvFormcraftPropertySheetExtension" },
    { "taskmenu.h", "ZvFormcraftTaskMenuExtension" },
    { "abstractformbuilder.h", "ZvAbstractFormBuilder" },
    { "container.h", "ZvFormcraftContainerExtension" },
    { "customwidget.h", "ZvFormcraftCustomWidgetInterface ZvFormcraftCustomWidgetCollectionInterface" },
    { "formbuilder.h", "ZvFormBuilder" },
    { "audiooutputinterface.h", "Phonon::AudioOutputInterface40 Phonon::AudioOutputInterface42" },
    { "objectdescription.h", "Phonon::ObjectDescriptionData Phonon::AudioOutputDevice Phonon::AudioCaptureDevice Phonon::EffectDescription Phonon::AudioChannelDescription Phonon::SubtitleDescription" },
    { "objectdescriptionmodel.h", "Phonon::ObjectDescriptionModelData Phonon::AudioOutputDeviceModel Phonon::AudioCaptureDeviceModel Phonon::EffectDescriptionModel Phonon::AudioChannelDescriptionModel Phonon::SubtitleDescriptionModel" },
    { "phononnamespace.h", "Phonon::Global" },
    { "videowidgetinterface.h", "Phonon::VideoWidgetInterface44 Phonon::VideoWidgetInterfaceLatest" },
};

} // namespace

// Builds the table on the first call and returns the same one by reference from then on. Each name
// of each run becomes one row, with the run's module and a header found in the list or made by the
// rule.
const ZvVector<FormElementClassRow> &FormElementClassTable::rows()
{
    // A local static, so the lambda runs once, and a second thread that calls meanwhile waits
    // until the table is complete.
    static const ZvVector<FormElementClassRow> table = [] {
        // Filled before any row is made and gone when the lambda ends; it serves only the
        // building.
        ZvHash<ZvString, ZvString> headerOf;
        for (const NamedHeader &named : namedHeaders) {
            const ZvString header = ZvString::fromLatin1(named.header);
            // The entry for zvtextcodec.h gives two keys, ZvTextEncoder and ZvTextDecoder, with
            // the same header.
            for (const ZvString &className : ZvString::fromLatin1(named.classes).split(ZvChar(u' ')))
                headerOf.insert(className, header);
        }
        ZvVector<FormElementClassRow> rows;
        for (const Run &run : runs) {
            // Made once per run, not once per row: run1 alone has 293 rows with this text.
            const ZvString module = ZvString::fromLatin1(run.module);
            for (int i = 0; i < run.count; ++i) {
                FormElementClassRow row;
                row.className = ZvString::fromLatin1(run.classes[i]);
                row.module = module;
                // Looked up by the full class name, namespace included and case kept. The list is
                // asked first, so an entry overrides the rule.
                const auto named = headerOf.constFind(row.className);
                if (named != headerOf.constEnd()) {
                    row.header = named.value();
                } else {
                    // The rule: the class (after "::" for a namespaced one) in
                    // lower case, with ".h".
                    const int scope = row.className.lastIndexOf(ZvLatin1String("::"));
                    // For Phonon::Effect the last :: is at 6, so mid(8) leaves Effect and the
                    // header is effect.h. For ZvTimer the search gives -1 and the whole name is
                    // lowered to zvtimer. The parentheses make toLower apply to either result.
                    row.header = (scope < 0 ? row.className : row.className.mid(scope + 2)).toLower();
                    row.header += ZvLatin1String(".h");
                }
                // Appended without a check for an earlier row of the class, so a row's index
                // depends only on runs and its arrays.
                rows.append(row);
            }
        }
        return rows;
    }();
    return table;
}
