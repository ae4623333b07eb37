/*
 * Checks download helpers against fixed values and outside tools: checksums, file digests, speed
 * rounding and the buffer pool, whose delays run on stepped time.
 */
#include "qor/resources/download/Crc32.h"
#include "qor/resources/download/DownloadBufferPool.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/HashHelper.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"
#include "support/Process.h"

using namespace Qor::ResourceManagement;

namespace {

using DownloadHelpersTest = Testing::EngineTest;

TEST_F(DownloadHelpersTest, TheCrcIsTheStandardOneHoweverItIsFed) {
    const Base::ByteView digits = Base::AsBytes("123456789");
    Crc32 crc;
    // Offset and count: bytes 0 to 3, then 4 to 8. The digest comes out high byte first.
    crc.HashCore(digits, 0, 4);
    crc.HashCore(digits, 4, 5);
    EXPECT_THAT(crc.HashFinal(), testing::ElementsAre(0xCB, 0xF4, 0x39, 0x26));
    EXPECT_EQ(Crc32::Compute(0x82F63B78, Crc32::DefaultSeed, digits), 0xE3069283);
}

TEST_F(DownloadHelpersTest, FileDigestsAgreeWithOtherTools) {
    const std::string content = Testing::NoiseBytes(200'001);
    const std::string path = m_Data.Write("file", content);
    // Fed through standard input, md5sum prints a dash as the file name, hence the suffix.
    EXPECT_EQ(HashHelper::GetMD5(path) + "  -\n", Testing::RunCommand("md5sum <" + path).output);
    EXPECT_EQ(HashHelper::GetSHA1(path) + "  -\n", Testing::RunCommand("sha1sum <" + path).output);
    EXPECT_EQ(HashHelper::GetCRC32(path), Crc32::Compute(Base::AsBytes(content)));

    EXPECT_EQ(HashHelper::GetCRC32("absent"), 0u);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Failed to calculate crc32, file not found: \"absent\""));
}

TEST_F(DownloadHelpersTest, SpeedsAreCutAndSurviveInfinity) {
    // 1000 / 1024 is 0.9765, which is cut to 0.97 where rounding would give 0.98.
    EXPECT_FLOAT_EQ(DownloadUtil::RoundSpeedInKbs(1000), 0.97f);
    EXPECT_FLOAT_EQ(DownloadUtil::RoundSpeedInKbs(INFINITY), -21474836.0f);
}

TEST_F(DownloadHelpersTest, ABufferIsReusedAtItsCapacityUntilItsLatestDelayEnds) {
    const auto buffer = DownloadBufferPool::Get(4096);
    DownloadBufferPool::Release(buffer, 2);
    EXPECT_NE(DownloadBufferPool::Get(1024), buffer);
    EXPECT_EQ(DownloadBufferPool::Get(4096), buffer);

    // The delay of 2 would be over after these three seconds; the 5 given here replaces it.
    DownloadBufferPool::Release(buffer, 5);
    Step(3, 1);
    EXPECT_EQ(DownloadBufferPool::Get(4096), buffer);

    DownloadBufferPool::Release(buffer, 1);
    Step(2, 1);
    // The test still holds the old buffer, so a new one cannot have the same address.
    EXPECT_NE(DownloadBufferPool::Get(4096), buffer);
}

} // namespace
