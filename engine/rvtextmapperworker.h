#pragma once

#include <QThread>

class RvTextMapper;

// The thread that scrolls and renders: its run() is the text-layout object's loop.
class RvTextMapperWorker : public QThread
{
    Q_OBJECT

public:
    explicit RvTextMapperWorker(RvTextMapper *mapper);

protected:
    void run() override;

private:
    RvTextMapper *m_mapper;
};
