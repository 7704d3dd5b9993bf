/* Gives the reflection tests one class with many forms of member function: constructors,
   invokables with default arguments, slots, signals and private slots. Revisions are marked both
   on a whole section and on single functions: inFive carries its own 5 inside a section marked 3. */
class Widget : public ZvObject
{
    ZV_OBJECT
public:
    ZV_INVOKABLE explicit Widget(ZvObject *parent = nullptr);
    Widget(int, int);
    ~Widget() override;

    int count() const;
    const ZvString &title() const;
    static Widget *create();
    ZV_INVOKABLE void run(int steps[4], const char *name = "run", bool fast = false);
    ZV_SCRIPTABLE DECL_DEPRECATED ZvList<int> values() const;
    ZV_REVISION(2) ZV_INVOKABLE void later();

public ZV_SLOTS:
    void setCount(int count, bool notify = true);
    void refresh() { }
    virtual void reset(const ZvString &why) = 0;
    auto total() const -> double;

protected ZV_SLOTS ZV_REVISION(3):
    void inThree();
    ZV_REVISION(5) void inFive();

ZV_SIGNALS:
    void countChanged(int count);
    void titleChanged(const ZvString &title, ZvPrivateSignal);
    friend class Observer;

private:
    ZV_PRIVATE_SLOT(d_func(), void _zv_finished(int code))
    ZV_SLOT void poke();
};
