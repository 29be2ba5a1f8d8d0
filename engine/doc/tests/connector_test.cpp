#include "engine/doc/drawing/connector.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vellomar::doc {
namespace {

    constexpr float kEps = 1e-4f;

    void expect_point(std::optional<Point> got, Point want)
    {
        ASSERT_TRUE(got);
        EXPECT_NEAR((*got)[0], want[0], kEps);
        EXPECT_NEAR((*got)[1], want[1], kEps);
    }

    TEST(Connector, SiteTables)
    {
        struct Case {
            ShapeKind kind;
            size_t count;
        } const cases[] = {
            { ShapeKind::Line, 2 },
            { ShapeKind::CurvedConnector, 2 },
            { ShapeKind::Ellipse, 8 },
            { ShapeKind::Triangle, 6 },
            { ShapeKind::RightTriangle, 6 },
            { ShapeKind::Rectangle, 4 },
            { ShapeKind::Freeform, 4 },
            { ShapeKind::Heart, 4 },
        };
        for (auto const& c : cases)
            EXPECT_EQ(sites(c.kind, 10, 10).size(), c.count) << int(c.kind);
        auto const e = sites(ShapeKind::Ellipse, 100, 50);
        EXPECT_NEAR(e[1][0], 14.644661f, kEps);
        EXPECT_NEAR(e[1][1], 7.3223305f, kEps);
        EXPECT_NEAR(e[7][0], 85.35534f, kEps);
        EXPECT_NEAR(e[7][1], 7.3223305f, kEps);
        EXPECT_EQ(
            sites(ShapeKind::Rectangle, NAN, 50), (std::vector<Point> { { 0, 0 }, { 0, 25 }, { 0, 50 }, { 0, 25 } }));
        EXPECT_EQ(sites(ShapeKind::Triangle, 8, 4)[5], (Point { 6, 2 }));
        EXPECT_EQ(sites(ShapeKind::RightTriangle, 8, 4)[5], (Point { 4, 2 }));
        EXPECT_EQ(sites(ShapeKind::Rectangle, -4, 2)[3], (Point { -4, 1 }));
    }

    TEST(Connector, SitePointTurnsAndMirrorsAboutTheCentre)
    {
        ShapeBox const box { 0, 0, 100, 50 };
        expect_point(site_point(ShapeKind::Rectangle, box, geom::Spin::make(90, false, false), 0), { 75, 25 });
        expect_point(site_point(ShapeKind::Rectangle, box, geom::Spin {}, 3), { 100, 25 });
        expect_point(site_point(ShapeKind::Rectangle, box, geom::Spin::make(0, true, false), 3), { 0, 25 });
        expect_point(site_point(ShapeKind::Line, box, geom::Spin::make(0, false, true), 0), { 0, 50 });
        expect_point(site_point(ShapeKind::Rectangle, { 10, 20, 100, 50 }, geom::Spin {}, 2), { 60, 70 });
        EXPECT_FALSE(site_point(ShapeKind::Rectangle, box, geom::Spin {}, 4));
        EXPECT_FALSE(site_point(ShapeKind::Rectangle, { 0, 0, INFINITY, 50 }, geom::Spin {}, 1));
    }

    TEST(Connector, NearestSiteKeepsTheLowerIndexOnATie)
    {
        ShapeBox const box { 0, 0, 100, 100 };
        auto n = nearest_site(ShapeKind::Rectangle, box, geom::Spin {}, { 25, 25 });
        ASSERT_TRUE(n);
        EXPECT_EQ(n->index, 0u);
        EXPECT_NEAR(n->distance, std::sqrt(25.0f * 25 + 25 * 25), kEps);
        n = nearest_site(ShapeKind::Rectangle, box, geom::Spin {}, { 99, 60 });
        EXPECT_EQ(n->index, 3u);
        EXPECT_FALSE(nearest_site(ShapeKind::Rectangle, { 0, 0, NAN, INFINITY }, geom::Spin {}, { 0, 0 }));
    }

    TEST(Connector, RouteAndPaths)
    {
        EXPECT_EQ(route({ 10, 20 }, { 4, 30 }), (Frame { 4, 20, 6, 10, true, false }));
        EXPECT_EQ(route({ NAN, 5 }, { 3, INFINITY }), (Frame { 0, 0, 3, 5, false, true }));
        EXPECT_FALSE(connector_segs(ShapeKind::Line, 1, 1));
        auto elbow = connector_segs(ShapeKind::ElbowConnector, 0, 8).value();
        EXPECT_EQ(elbow,
            (std::vector<PathSeg> {
                PathSegMove { 0, 0 }, PathSegLine { 0, 0 }, PathSegLine { 0, 8 }, PathSegLine { 0, 8 } }));
        EXPECT_EQ(connector_segs(ShapeKind::CurvedConnector, 10, NAN).value(),
            (std::vector<PathSeg> { PathSegMove { 0, 0 }, PathSegCubic { 5, 0, 5, 0, 10, 0 } }));
        EXPECT_EQ(connector_segs(ShapeKind::StraightConnector, 3, 4).value().size(), 2u);
    }

    TEST(Connector, CornerRadius)
    {
        EXPECT_EQ(corner_radius(60000, 40, 100), 20);
        EXPECT_NEAR(corner_radius(std::nullopt, 40, 100), 6.4f, kEps);
        EXPECT_EQ(corner_radius(25000, 40, 100), 10);
        EXPECT_EQ(corner_radius(std::nullopt, -5, 100), 0);
        EXPECT_EQ(corner_radius(10000, NAN, 100), 0);
    }

    // A group of plain children, as connector rerouting sees one.
    struct StandIn final : ConnectorGroup {
        struct Child {
            float x = 0, y = 0;
            std::optional<ConnectorGroup::Shape> shape;
            ShapeExtra extra;
        };
        bool group = true;
        float gw = 200, gh = 100, cw = 100, chh = 100;
        std::vector<Child> children;

        bool is_group() const override { return group; }
        float w() const override { return gw; }
        float h() const override { return gh; }
        float ch_w() const override { return cw; }
        float ch_h() const override { return chh; }
        size_t child_count() const override { return children.size(); }
        std::optional<Shape> shape(size_t i) const override
        {
            auto const& c = children[i];
            if (!c.shape)
                return std::nullopt;
            Shape s = *c.shape;
            s.x = c.x;
            s.y = c.y;
            s.extra = &c.extra;
            return s;
        }
        void place_connector(size_t i, Frame const& f) override
        {
            auto& c = children[i];
            c.x = f.x;
            c.y = f.y;
            c.shape->w = f.w;
            c.shape->h = f.h;
            c.shape->rotation = 0;
            c.shape->flip_h = f.flip_h;
            c.shape->flip_v = f.flip_v;
        }

        Child& add(ShapeKind kind, float x, float y, float w, float h, uint32_t id = 0)
        {
            Child c;
            c.x = x;
            c.y = y;
            c.shape = ConnectorGroup::Shape { 0, 0, kind, w, h, 0, false, false, nullptr };
            c.extra.id = id;
            children.push_back(c);
            return children.back();
        }
        Child& connector(std::optional<ConnEnd> start, std::optional<ConnEnd> end)
        {
            auto& c = add(ShapeKind::StraightConnector, 0, 0, 5, 5);
            c.extra.start = start;
            c.extra.end = end;
            return c;
        }
    };

    StandIn two_boxes()
    {
        StandIn g;
        g.add(ShapeKind::Rectangle, 0, 0, 20, 20, 1);
        g.add(ShapeKind::Rectangle, 60, 40, 20, 20, 2);
        return g;
    }

    void expect_placed(StandIn::Child const& c, Frame want)
    {
        EXPECT_NEAR(c.x, want.x, kEps);
        EXPECT_NEAR(c.y, want.y, kEps);
        EXPECT_NEAR(c.shape->w, want.w, kEps);
        EXPECT_NEAR(c.shape->h, want.h, kEps);
        EXPECT_EQ(c.shape->rotation, 0);
        EXPECT_EQ(c.shape->flip_h, want.flip_h);
        EXPECT_EQ(c.shape->flip_v, want.flip_v);
    }

    TEST(RerouteGroup, GluesBothEndsToTheirSites)
    {
        auto g = two_boxes();
        g.connector(ConnEnd { 1, 3 }, ConnEnd { 2, 1 }).shape->rotation = 30;
        EXPECT_TRUE(reroute_group(g));
        expect_placed(g.children[2], { 20, 10, 40, 40, false, false });
        EXPECT_FALSE(reroute_group(g)); // a second pass finds nothing to move

        auto swapped = two_boxes();
        swapped.connector(ConnEnd { 2, 1 }, ConnEnd { 1, 3 });
        EXPECT_TRUE(reroute_group(swapped));
        expect_placed(swapped.children[2], { 20, 10, 40, 40, true, true });
    }

    TEST(RerouteGroup, LeavesWhatItCannotRoute)
    {
        auto no_ids = StandIn {};
        no_ids.add(ShapeKind::Rectangle, 0, 0, 20, 20);
        no_ids.connector(ConnEnd { 1, 0 }, std::nullopt).shape->rotation = 45;
        EXPECT_FALSE(reroute_group(no_ids));
        EXPECT_EQ(no_ids.children[1].shape->rotation, 45);

        auto free = two_boxes();
        free.connector(std::nullopt, std::nullopt).shape->rotation = 45;
        EXPECT_FALSE(reroute_group(free));

        auto not_group = two_boxes();
        not_group.group = false;
        not_group.connector(ConnEnd { 1, 3 }, ConnEnd { 2, 1 });
        EXPECT_FALSE(reroute_group(not_group));

        // A shape that is not a connector keeps its ends as data only.
        auto plain = two_boxes();
        plain.children[1].extra.start = ConnEnd { 1, 3 };
        EXPECT_FALSE(reroute_group(plain));
        EXPECT_EQ(plain.children[1].x, 60);
    }

    TEST(RerouteGroup, OneGluedEndNeedsAValidScale)
    {
        auto zero = two_boxes();
        zero.gw = 0;
        zero.connector(ConnEnd { 1, 3 }, std::nullopt);
        zero.connector(ConnEnd { 1, 3 }, ConnEnd { 2, 1 });
        EXPECT_TRUE(reroute_group(zero));
        EXPECT_EQ(zero.children[2].shape->w, 5); // skipped: the scale is 0
        expect_placed(zero.children[3], { 20, 10, 40, 40, false, false });

        // The free end stays where it is drawn: the connector's far corner (5, 5).
        auto one = two_boxes();
        one.connector(std::nullopt, ConnEnd { 2, 1 });
        EXPECT_TRUE(reroute_group(one));
        expect_placed(one.children[2], { 0, 0, 60, 50, false, false });
    }

    TEST(RerouteGroup, SizeLimitAppliesOnlyWithAFreeEnd)
    {
        auto make = [](float far) {
            StandIn g;
            g.gw = 100;
            g.cw = 100;
            g.add(ShapeKind::Rectangle, far, 0, 0, 0, 1);
            g.add(ShapeKind::Rectangle, 0, 0, 0, 0, 2);
            return g;
        };
        auto free = make(4000.5f);
        free.connector(ConnEnd { 1, 0 }, std::nullopt).shape->w = 0;
        free.children[2].shape->h = 0;
        EXPECT_FALSE(reroute_group(free));
        auto glued = make(4000.5f);
        glued.connector(ConnEnd { 1, 0 }, ConnEnd { 2, 0 });
        EXPECT_TRUE(reroute_group(glued));
        EXPECT_NEAR(glued.children[2].shape->w, 4000.5f, kEps);
    }

    TEST(RerouteGroup, FirstShapeWithAnIdWinsAndTargetsAreSnapshots)
    {
        auto g = two_boxes();
        g.add(ShapeKind::Rectangle, 500, 500, 20, 20, 1); // a second shape with id 1
        g.connector(ConnEnd { 1, 3 }, ConnEnd { 2, 1 });
        EXPECT_TRUE(reroute_group(g));
        expect_placed(g.children[3], { 20, 10, 40, 40, false, false });

        // A connector glued to another connector sees it where it was before the pass.
        auto chain = two_boxes();
        auto& first = chain.connector(ConnEnd { 1, 3 }, ConnEnd { 2, 1 });
        first.extra.id = 9;
        chain.connector(ConnEnd { 9, 1 }, ConnEnd { 2, 2 });
        EXPECT_TRUE(reroute_group(chain));
        expect_placed(chain.children[3], { 5, 5, 65, 55, false, false });
    }

}
}
