/*
 * Forwards a started thread into the mapper's own run().
 */
#include "rvtextmapperworker.h"

#include "rvtextmapper.h"

RvTextMapperWorker::RvTextMapperWorker(RvTextMapper *mapper)
    : m_mapper(mapper)
{
}

void RvTextMapperWorker::run()
{
    // The thread ends when this call returns.
    m_mapper->run();
}
