/*
 * Bins directions over cos θ and φ, integrates the density over the same cells and compares the
 * two tables with Pearson's chi-square sum. Both tables carry one extra cell at the end for draws
 * that gave no direction or one outside the cosine range, so observed and expected counts share
 * one total. Cells that expect too little are pooled before the sum is taken. gammaQ then turns
 * the sum into a p-value, choosing between a series and a continued fraction by where each
 * converges well.
 */
#include "support/chi2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace oxa {
namespace test {

namespace {

// Series for P(a, x), good for x < a + 1.
double gammaPSeries(double a, double x) {
    // The terms are 1/a, x/(a(a+1)) and so on, each made from the one before. The common factor
    // x^a·e^-x/Γ(a) is applied at the end through logarithms, so that large arguments don't
    // overflow.
    double sum = 1.0 / a, term = sum;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Continued fraction for Q(a, x), good for x >= a + 1 (modified Lentz).
double gammaQFraction(double a, double x) {
    const double tiny = 1e-300;
    // With x >= a + 1, b starts at 2 or more, so the first division is sound. For a = 1, x = 2: b
    // = 2, h = 0.5, the first delta is 1, and the result is e^-2·2·0.5, about 0.135.
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // A zero here would be divided by below or in the next round; tiny stands in for it and
        // cancels out of the product.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// Fills x and w with the n nodes and weights on [-1, 1]. The nodes are the roots of the Legendre
// polynomial of degree n, found by Newton steps from a cosine estimate: for n = 2 the first
// estimate 0.588 settles at 0.577.
void gaussLegendre(int n, std::vector<double>& x, std::vector<double>& w) {
    x.assign(n, 0.0);
    w.assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0.0;
        for (int it = 0; it < 100; ++it) {
            double p1 = 1.0, p2 = 0.0;
            // The three-term recurrence leaves the degree n value in p1 and the degree n - 1 value
            // in p2; the derivative below needs both.
            for (int j = 0; j < n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j + 1.0) * z * p2 - j * p3) / (j + 1.0);
            }
            dp = n * (z * p1 - p2) / (z * z - 1.0);
            const double z1 = z;
            z = z1 - p1 / dp;
            if (std::fabs(z - z1) < 1e-15) break;
        }
        x[i] = z;
        w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
    }
}

}  // namespace

double gammaQ(double a, double x) {
    // A statistic of zero is a perfect fit, and the logarithm in either branch needs a positive x.
    if (x <= 0.0) return 1.0;
    if (x < a + 1.0) return 1.0 - gammaPSeries(a, x);
    return gammaQFraction(a, x);
}

Chi2Result chi2Directions(const std::vector<Vec3f>& directions, long attempts,
                          const std::function<double(double, double)>& density,
                          const Chi2Options& o) {
    const int nc = o.cosBins, np = o.phiBins;
    const double dc = (o.cosMax - o.cosMin) / nc, dphi = 2.0 * M_PI / np;
    std::vector<double> observed(static_cast<std::size_t>(nc * np) + 1, 0.0);
    std::vector<double> expected(observed.size(), 0.0);

    for (const Vec3f& d : directions) {
        const double x = static_cast<double>(d.x), y = static_cast<double>(d.y),
                     z = static_cast<double>(d.z);
        const double len = std::sqrt(x * x + y * y + z * z);
        const double c = z / len;
        double phi = std::atan2(y, x);
        // atan2 answers in [-π, π], while the bins run from 0 to 2π.
        if (phi < 0.0) phi += 2.0 * M_PI;
        int ic = static_cast<int>((c - o.cosMin) / dc);
        int ip = static_cast<int>(phi / dphi);
        // The upper edge belongs to the last bin: with the defaults, c = 1 gives 2 / 0.2 = 10,
        // which is clamped to 9. Values truly out of range are clamped too, but the next test
        // diverts them before the index is used.
        ic = std::min(std::max(ic, 0), nc - 1);
        ip = std::min(std::max(ip, 0), np - 1);
        if (c < o.cosMin || c > o.cosMax) {
            observed.back() += 1.0;  // outside the binned range counts with the failures
            continue;
        }
        observed[static_cast<std::size_t>(ic * np + ip)] += 1.0;
    }
    // Adds the failed draws to the out-of-range directions already counted in this cell.
    observed.back() += static_cast<double>(attempts - static_cast<long>(directions.size()));

    std::vector<double> gx, gw;
    gaussLegendre(o.integrationSteps, gx, gw);
    double total = 0.0;
    for (int ic = 0; ic < nc; ++ic) {
        for (int ip = 0; ip < np; ++ip) {
            double integral = 0.0;
            for (int a = 0; a < o.integrationSteps; ++a) {
                // Moves a node from [-1, 1] into bin ic: -1 lands on the lower edge and 1 on the
                // upper.
                const double c = o.cosMin + dc * (ic + 0.5 + 0.5 * gx[a]);
                for (int b = 0; b < o.integrationSteps; ++b) {
                    const double phi = dphi * (ip + 0.5 + 0.5 * gx[b]);
                    integral += gw[a] * gw[b] * density(c, phi);
                }
            }
            // Each axis contributes half its bin width as the scale of the change of variable,
            // hence 0.25. No sine is needed, because solid angle is d(cos θ)·dφ.
            integral *= 0.25 * dc * dphi;
            expected[static_cast<std::size_t>(ic * np + ip)] = integral * attempts;
            total += integral;
        }
    }
    // Quadrature error can push the total slightly above 1, and an expected count must not be
    // negative.
    expected.back() = std::max(0.0, 1.0 - total) * attempts;

    Chi2Result r;
    // A cell with nothing expected but something observed cannot come from the density.
    for (std::size_t i = 0; i < observed.size(); ++i) {
        if (expected[i] < 1e-12 && observed[i] > 0.0) {
            std::ostringstream s;
            s << "cell " << i << " observed " << observed[i] << " with nothing expected";
            r.statistic = std::numeric_limits<double>::infinity();
            r.pValue = 0.0;
            r.summary = s.str();
            return r;
        }
    }
    // Pool the smallest cells until every pooled cell expects at least minExpected.
    std::vector<std::size_t> order(observed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Ascending order brings the small cells together at the front. With minExpected 5,
    // expectations 1, 2, 3 and 8 become cells of 6 and 8.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return expected[a] < expected[b]; });
    std::vector<std::pair<double, double>> cells;  // (observed, expected)
    double po = 0.0, pe = 0.0;
    for (std::size_t i : order) {
        if (expected[i] < o.minExpected) {
            po += observed[i];
            pe += expected[i];
            if (pe >= o.minExpected) {
                cells.emplace_back(po, pe);
                po = pe = 0.0;
            }
        } else {
            cells.emplace_back(observed[i], expected[i]);
        }
    }
    // A remainder too small to stand alone joins the first cell: 1, 2 and 8 end as a single cell
    // of 11. A remainder expecting exactly zero holds no observations, as those returned above.
    if (pe > 0.0) {
        if (cells.empty()) {
            cells.emplace_back(po, pe);
        } else {
            cells.front().first += po;
            cells.front().second += pe;
        }
    }
    std::vector<std::pair<double, std::string>> worst;
    for (const auto& [obs, exp] : cells) {
        const double term = (obs - exp) * (obs - exp) / exp;
        r.statistic += term;
        std::ostringstream s;
        s << "observed " << obs << " expected " << exp;
        worst.emplace_back(term, s.str());
    }
    r.cells = static_cast<int>(cells.size());
    // One degree is lost because the observed and expected counts have the same total.
    r.degreesOfFreedom = r.cells - 1;
    // Three cells with statistic 4 give gammaQ(1, 2), about 0.135. A single cell leaves nothing to
    // test and passes with 1.
    r.pValue = r.degreesOfFreedom > 0 ? gammaQ(0.5 * r.degreesOfFreedom, 0.5 * r.statistic) : 1.0;
    std::sort(worst.begin(), worst.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::ostringstream s;
    s << "chi2 " << r.statistic << " dof " << r.degreesOfFreedom << " p " << r.pValue
      << "; worst cells:";
    for (std::size_t i = 0; i < worst.size() && i < 3; ++i) s << " [" << worst[i].second << "]";
    r.summary = s.str();
    return r;
}

Chi2Result chi2UpperHemisphere(const std::vector<Vec3f>& directions, long attempts,
                               const std::function<double(double cosTheta, double phi)>& density) {
    Chi2Options o;
    // The ten cosine bins now cover [0, 1], so each is 0.1 wide, and directions below the horizon
    // count with the failures.
    o.cosMin = 0.0;
    return chi2Directions(directions, attempts, density, o);
}

}  // namespace test
}  // namespace oxa
